#include "levels/LevelNames.h"

#include <string_view>
#include <vector>

#include "platform/storage/Assets.h"

namespace bubble {

namespace {

constexpr size_t kLongestName = 24;  // longer lines are cut: the banner has room for this

// Read once per asset folder: tests and tools point the store at other folders.
const std::vector<std::string>& Names() {
  static std::string readFrom = "\x01";
  static std::vector<std::string> names;
  if (readFrom == eng::Assets().Root()) return names;
  readFrom = eng::Assets().Root();
  names.clear();
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::Assets().Read("Data/Levels/names.txt", bytes, error)) return names;
  std::string line;
  auto finish = [&] {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Only printable text reaches the screen.
    std::string clean;
    for (unsigned char c : line)
      if (c >= 0x20 && c != 0x7f) clean.push_back(static_cast<char>(c));
    if (clean.size() > kLongestName) {
      clean.resize(kLongestName);
      // Never end on half a UTF-8 character.
      while (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0xC0) == 0x80) clean.pop_back();
      if (!clean.empty() && static_cast<unsigned char>(clean.back()) >= 0xC0) clean.pop_back();
    }
    names.push_back(clean);
    line.clear();
  };
  for (uint8_t b : bytes) {
    if (b == '\n') finish();
    else line.push_back(static_cast<char>(b));
  }
  if (!line.empty()) finish();
  return names;
}

}  // namespace

std::string LevelNames::Get(int32_t levelNumber) {
  const auto& names = Names();
  if (levelNumber < 1 || static_cast<size_t>(levelNumber) > names.size()) return {};
  return names[static_cast<size_t>(levelNumber - 1)];
}

std::string LevelNames::Title(int32_t levelNumber) {
  std::string name = Get(levelNumber);
  std::string title = "Level " + std::to_string(levelNumber);
  return name.empty() ? title : title + ": " + name;
}

}  // namespace bubble
