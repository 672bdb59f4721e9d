/*
 * Picks one folder for everything the game writes, creates it and returns it under both names. The
 * override comes first, then XDG_DATA_HOME, then the home folder. The first usable one is final:
 * if it cannot be created, the call fails without trying the next.
 */
#include "platform/storage/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/storage/Files.h"

namespace eng {
namespace {

constexpr const char* kFolderName = "bubblecomb";

// A lone "/" is kept, so the root never becomes an empty path; "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// HOME can be missing for services and cron jobs; the account database still knows.
std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty() && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A user without an entry still gives 0, hence the test of found. pw_dir points into buffer, so
  // it is returned as a copy.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

}  // namespace

bool ResolveDataFolders(const std::string& overrideDir, DataFolders& out, std::string& error) {
  std::string folder;
  if (!overrideDir.empty()) {
    folder = WithoutTrailingSlash(overrideDir);
  } else {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') {
      folder = files::JoinPath(WithoutTrailingSlash(xdg), kFolderName);
    } else {
      std::string home = HomeFolder();
      if (home.empty()) {
        error = "cannot find a data folder: neither XDG_DATA_HOME nor HOME names a folder; use --data-dir";
        return false;
      }
      folder = files::JoinPath(WithoutTrailingSlash(home), std::string(".local/share/") + kFolderName);
    }
  }
  // out is filled only once the folder exists; a failure leaves it untouched.
  if (!files::CreateDirectory(folder, error, "data folder")) return false;
  out.dataPath = folder;
  out.persistentDataPath = folder;
  return true;
}

}  // namespace eng
