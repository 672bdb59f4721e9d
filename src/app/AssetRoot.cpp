#include "app/AssetRoot.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/storage/Files.h"

namespace bubble {
namespace {

// The running binary itself, so a launch through PATH or a symbolic link still finds the
// installed tree; argv[0] when the system cannot say.
std::string ExecutablePath(const char* argv0) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0 ? argv0 : "";
}

// A folder of ours holds the sprites; an unrelated "assets" folder next to a binary does not.
bool LooksLikeAssets(const std::string& dir) { return eng::files::DirectoryExists(eng::files::JoinPath(dir, "sprites")); }

std::string AssetRootFor(const std::string& exe, const char* env) {
  if (env && *env) return env;
  const std::string dir = eng::files::ParentPath(exe);
  if (!dir.empty()) {
    for (const std::string& c : {eng::files::JoinPath(dir, "assets"), eng::files::JoinPath(dir, "../share/bubblecomb/assets")})
      if (LooksLikeAssets(c)) return c;
  }
#ifdef BC_INSTALL_ASSET_DIR
  if (LooksLikeAssets(BC_INSTALL_ASSET_DIR)) return BC_INSTALL_ASSET_DIR;
#endif
  return BC_SOURCE_ASSET_DIR;
}

}  // namespace

std::string FindAssetRoot(const char* argv0) { return AssetRootFor(ExecutablePath(argv0), std::getenv("BUBBLECOMB_ASSETS")); }

}  // namespace bubble
