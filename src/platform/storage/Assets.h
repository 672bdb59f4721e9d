#pragma once
// Packaged, read-only game files (level images, sprites, sounds, the font), looked
// up by a name relative to one asset folder.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class AssetStore {
 public:
  void SetRoot(const std::string& dir);
  const std::string& Root() const { return root_; }

  // The exact file if it exists, otherwise the name plus the first of .png .wav .ogg
  // .ttf .json .txt that exists, so "Data/Levels/3" finds "Data/Levels/3.png".
  // Absolute names and names with a ".." part are refused: an asset name can never
  // reach outside the root.
  bool Find(const std::string& path, std::string& fullPath) const;
  bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const;

  // Files the host brings after the game has started (the browser fetches the sounds once the
  // first screen is up), named relative to the root ("sounds/pop.ogg"). Until Arrived(), a
  // name that would find one of them is Arriving(): not there yet, but not missing either.
  void ExpectLater(std::vector<std::string> names) { later_ = std::move(names); }
  bool Arriving(const std::string& path) const;
  void Arrived() { later_.clear(); }

  // Why a name is refused, or empty when it is acceptable.
  static std::string CheckName(const std::string& path);

 private:
  std::string root_;
  std::vector<std::string> later_;
};

// The current engine's store. Each engine's starts as a copy of the installation's
// (InstalledAssets), which is what Assets() is while no engine exists.
AssetStore& Assets();
// Where the game's files are installed: the source tree's assets folder when the build names
// one, until the app points it at the installed folder. Engines made later start from it.
AssetStore& InstalledAssets();

}  // namespace eng
