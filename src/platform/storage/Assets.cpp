/*
 * Turns relative asset names into files under one root folder and reads their bytes. Reading goes
 * through the name check, then the lookup, then the file layer, so a refused name never touches
 * the disk. Settings live in a store per engine, copied from one process-wide store that also
 * serves callers while no engine exists.
 */
#include "platform/storage/Assets.h"

#include "platform/core/Engine.h"
#include "platform/storage/Files.h"

namespace eng {
namespace {
constexpr const char* kExtensions[] = {".png", ".wav", ".ogg", ".ttf", ".json", ".txt"};
}

void AssetStore::SetRoot(const std::string& dir) {
  // A lone "/" is kept: stripped to empty, it would make Find search the current folder.
  root_ = dir;
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string AssetStore::CheckName(const std::string& path) {
  if (path.empty()) return "an asset name cannot be empty";
  if (path[0] == '/') return "the asset name \"" + path + "\" is absolute; asset names are relative to the asset folder";
  if (path.find('\0') != std::string::npos) return "the asset name contains a NUL character";
  size_t start = 0;
  // With "a/../b" the second part spans 2 to 4 and is refused, while "a..b" is one part and
  // passes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2)
      return "the asset name \"" + path + "\" contains \"..\"; asset names must stay inside the asset folder";
    start = end + 1;
  }
  return {};
}

// On failure fullPath keeps its old value.
bool AssetStore::Find(const std::string& path, std::string& fullPath) const {
  if (!CheckName(path).empty()) return false;
  std::string base = files::JoinPath(root_.empty() ? "." : root_, path);
  if (files::FileExists(base)) {
    fullPath = base;
    return true;
  }
  for (const char* ext : kExtensions) {
    std::string candidate = base + ext;
    if (files::FileExists(candidate)) {
      fullPath = candidate;
      return true;
    }
  }
  return false;
}

bool AssetStore::Arriving(const std::string& path) const {
  for (const std::string& name : later_) {
    if (name == path) return true;
    // "sounds/pop" (10) plus ".ogg" (4) matches "sounds/pop.ogg" (14); the length test keeps out
    // "sounds/pop2.ogg".
    for (const char* ext : kExtensions)
      if (name.size() == path.size() + std::char_traits<char>::length(ext) && name.starts_with(path) &&
          name.ends_with(ext))
        return true;
  }
  return false;
}

bool AssetStore::Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const {
  bytes.clear();
  // Find checks the name too but returns only false, so the reason is fetched here.
  std::string why = CheckName(path);
  if (!why.empty()) {
    error = why;
    return false;
  }
  std::string full;
  if (!Find(path, full)) {
    error = "no asset named \"" + path + "\" in " + (root_.empty() ? std::string("the current folder") : root_);
    return false;
  }
  return files::ReadAllBytes(full, bytes, error);
}

AssetStore& InstalledAssets() {
  static AssetStore store = [] {
    AssetStore s;
#ifdef BC_SOURCE_ASSET_DIR
    s.SetRoot(BC_SOURCE_ASSET_DIR);
#endif
    return s;
  }();
  return store;
}

namespace {
struct EngineAssets {
  // A copy, so later root changes to either store do not reach the other.
  AssetStore store = InstalledAssets();
};
}  // namespace

AssetStore& Assets() { return Engine::Exists() ? Engine::Get().Local<EngineAssets>().store : InstalledAssets(); }

}  // namespace eng
