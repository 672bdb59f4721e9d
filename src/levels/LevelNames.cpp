#include "levels/LevelNames.h"

#include <vector>

#include "platform/storage/Assets.h"

namespace bubble {

namespace {

constexpr size_t kLongestName = 24;  // longer names are cut: the banner has room for this

// Only printable text reaches the screen, and no more of it than the banner holds.
std::string Clean(const std::string& name) {
  std::string clean;
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7f) clean.push_back(static_cast<char>(c));
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  if (clean.size() > kLongestName) {
    clean.resize(kLongestName);
    // Never end on half a UTF-8 character.
    while (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0xC0) == 0x80) clean.pop_back();
    if (!clean.empty() && static_cast<unsigned char>(clean.back()) >= 0xC0) clean.pop_back();
  }
  return clean;
}

// Read once per asset folder: tests and tools point the store at other folders.
const std::vector<LevelTableRow>& Rows() {
  static std::string readFrom = "\x01";
  static std::vector<LevelTableRow> rows;
  if (readFrom == eng::Assets().Root()) return rows;
  readFrom = eng::Assets().Root();
  rows.clear();
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::Assets().Read(LevelTable::kAssetPath, bytes, error)) return rows;
  rows = LevelTable::Parse(std::string(bytes.begin(), bytes.end()));
  for (LevelTableRow& r : rows) r.name = Clean(r.name);
  return rows;
}

}  // namespace

LevelTableRow LevelNames::Row(int32_t levelNumber) {
  const auto& rows = Rows();
  if (levelNumber < 1 || static_cast<size_t>(levelNumber) > rows.size()) {
    LevelTableRow none;
    none.number = levelNumber;
    return none;
  }
  return rows[static_cast<size_t>(levelNumber - 1)];
}

std::string LevelNames::Get(int32_t levelNumber) { return Row(levelNumber).name; }

std::string LevelNames::Title(int32_t levelNumber) {
  std::string name = Get(levelNumber);
  std::string title = "Level " + std::to_string(levelNumber);
  return name.empty() ? title : title + ": " + name;
}

}  // namespace bubble
