// Checks the built-in puzzle levels as they are packaged: a broken image here would only
// show up as a level that can't be loaded, can't be won or is lost before the first shot.
// The hanging check is written out here on purpose, independent of the board's own code,
// so the two can't share a mistake.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "levels/BoardLayout.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"

namespace {

using bubble::kBoardColumns;
using bubble::kBoardRows;

constexpr int kEmpty = -1;
constexpr int kForeign = -2;  // a pixel that is neither empty nor a bubble colour

// The colour table: the pixel of bubble code k.
constexpr std::array<eng::Color32, 6> kColours = {{
    {213, 94, 0, 255}, {240, 228, 66, 255}, {0, 158, 115, 255},
    {86, 180, 233, 255}, {0, 114, 178, 255}, {204, 121, 167, 255},
}};

const std::string kLevelDir = BC_SOURCE_ASSET_DIR "/Data/Levels";

using Grid = std::vector<std::vector<int>>;  // [row][column]

std::string CellName(int level, int i, int j) {
  return "level " + std::to_string(level) + " row " + std::to_string(i) + " column " + std::to_string(j);
}

int CodeOf(eng::Color32 c) {
  if (c == eng::Color32{0, 0, 0, 0}) return kEmpty;
  for (size_t k = 0; k < kColours.size(); ++k)
    if (c == kColours[k]) return static_cast<int>(k);
  return kForeign;
}

// Cells (i, j) touches. Odd rows are shifted right by half a bubble, so an even row
// meets the rows next to it at columns j-1 and j, an odd row at j and j+1.
std::vector<std::pair<int, int>> Neighbours(int i, int j, int rows, int columns) {
  const int lo = (i % 2 == 0) ? j - 1 : j;
  const std::pair<int, int> all[] = {{i, j - 1}, {i, j + 1}, {i - 1, lo}, {i - 1, lo + 1}, {i + 1, lo}, {i + 1, lo + 1}};
  std::vector<std::pair<int, int>> out;
  for (auto [a, b] : all)
    if (a >= 0 && a < rows && b >= 0 && b < columns) out.push_back({a, b});
  return out;
}

// Bubbles that no chain of neighbours links to row 0: they would fall at once.
std::vector<std::pair<int, int>> FloatingCells(const Grid& grid) {
  const int rows = static_cast<int>(grid.size());
  const int columns = rows ? static_cast<int>(grid[0].size()) : 0;
  std::vector<std::vector<bool>> held(rows, std::vector<bool>(columns, false));
  std::vector<std::pair<int, int>> stack;
  for (int j = 0; j < columns && rows > 0; ++j)
    if (grid[0][j] >= 0) {
      held[0][j] = true;
      stack.push_back({0, j});
    }
  while (!stack.empty()) {
    auto [i, j] = stack.back();
    stack.pop_back();
    for (auto [a, b] : Neighbours(i, j, rows, columns))
      if (grid[a][b] >= 0 && !held[a][b]) {
        held[a][b] = true;
        stack.push_back({a, b});
      }
  }
  std::vector<std::pair<int, int>> floating;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      if (grid[i][j] >= 0 && !held[i][j]) floating.push_back({i, j});
  return floating;
}

// Level images found in the folder, by number. Anything else that looks like a level
// (a .png not named by a plain positive number) is collected as a stray.
struct Folder {
  std::map<int, std::string> levels;
  std::vector<std::string> strays;
};

Folder ScanLevelFolder() {
  Folder folder;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kLevelDir, ec)) {
    if (entry.path().extension() != ".png") continue;
    const std::string stem = entry.path().stem().string();
    int n = 0;
    auto [end, err] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    if (err != std::errc{} || end != stem.data() + stem.size() || n < 1 || stem[0] == '0')
      folder.strays.push_back(entry.path().filename().string());
    else
      folder.levels[n] = entry.path().string();
  }
  return folder;
}

struct Level {
  int number = 0;
  Grid grid;  // empty when the image could not be read
};

class PackagedLevelsTest : public ::testing::Test {
 protected:
  // Reads every level once for the whole suite; each test reports its own failures.
  static void SetUpTestSuite() {
    folder_ = ScanLevelFolder();
    levels_.clear();
    loadErrors_.clear();
    for (const auto& [n, path] : folder_.levels) {
      Level level{n, {}};
      std::vector<uint8_t> bytes;
      eng::Image image;
      std::string error;
      if (!eng::files::ReadAllBytes(path, bytes, error) || !eng::DecodePng(bytes, image, error)) {
        loadErrors_.push_back("level " + std::to_string(n) + ": " + error);
      } else if (image.width() != kBoardColumns || image.height() != kBoardRows) {
        loadErrors_.push_back("level " + std::to_string(n) + " is " + std::to_string(image.width()) + "x" +
                              std::to_string(image.height()) + " pixels, the board is " +
                              std::to_string(kBoardColumns) + "x" + std::to_string(kBoardRows));
      } else {
        level.grid.assign(kBoardRows, std::vector<int>(kBoardColumns, kEmpty));
        for (int i = 0; i < kBoardRows; ++i)
          for (int j = 0; j < kBoardColumns; ++j) level.grid[i][j] = CodeOf(image.GetPixel(j, i));
      }
      levels_.push_back(std::move(level));
    }
  }

  // The levels that decoded to the board's size; the others fail ReadAsBoardSizedImages.
  static std::vector<const Level*> Readable() {
    std::vector<const Level*> out;
    for (const Level& level : levels_)
      if (!level.grid.empty()) out.push_back(&level);
    return out;
  }

  static inline Folder folder_;
  static inline std::vector<Level> levels_;
  static inline std::vector<std::string> loadErrors_;
};

TEST_F(PackagedLevelsTest, AreNumberedFromOneWithoutGaps) {
  ASSERT_TRUE(std::filesystem::is_directory(kLevelDir)) << kLevelDir << " is missing";
  for (const std::string& name : folder_.strays) ADD_FAILURE() << kLevelDir << "/" << name << " is not named N.png";
  ASSERT_FALSE(folder_.levels.empty()) << "no levels in " << kLevelDir;
  const int last = folder_.levels.rbegin()->first;
  EXPECT_GE(last, 10) << "the puzzle mode ships with at least 10 levels";
  for (int n = 1; n <= last; ++n)
    EXPECT_TRUE(folder_.levels.count(n)) << "level " << n << " is missing: the catalogue would stop at level "
                                         << n - 1 << " and never offer level " << last;
}

TEST_F(PackagedLevelsTest, ReadAsBoardSizedImages) {
  for (const std::string& error : loadErrors_) ADD_FAILURE() << error;
}

TEST_F(PackagedLevelsTest, HoldOnlyEmptyCellsAndBubbleColours) {
  for (const Level* level : Readable())
    for (int i = 0; i < kBoardRows; ++i)
      for (int j = 0; j < kBoardColumns; ++j)
        EXPECT_NE(level->grid[i][j], kForeign)
            << CellName(level->number, i, j) << " is neither (0,0,0,0) nor a bubble colour";
}

TEST_F(PackagedLevelsTest, HangFromTheTopWithRoomAtTheBottom) {
  for (const Level* level : Readable()) {
    const Grid& g = level->grid;
    bool topHasBubble = false;
    for (int j = 0; j < kBoardColumns; ++j) topHasBubble = topHasBubble || g[0][j] >= 0;
    EXPECT_TRUE(topHasBubble) << "level " << level->number << " has nothing in row 0";
    for (auto [i, j] : FloatingCells(g)) ADD_FAILURE() << CellName(level->number, i, j) << " is not connected to row 0";
    // A bubble in the bottom rows would end the game with the first shot or two.
    for (int i = kBoardRows - 2; i < kBoardRows; ++i)
      for (int j = 0; j < kBoardColumns; ++j)
        EXPECT_LT(g[i][j], 0) << CellName(level->number, i, j) << " must be empty";
  }
}

TEST_F(PackagedLevelsTest, EveryColourUsedCanFormAGroupOfThree) {
  for (const Level* level : Readable()) {
    std::array<int, kColours.size()> count{};
    std::array<std::pair<int, int>, kColours.size()> firstCell{};
    for (int i = 0; i < kBoardRows; ++i)
      for (int j = 0; j < kBoardColumns; ++j) {
        const int code = level->grid[i][j];
        if (code < 0) continue;
        if (count[code]++ == 0) firstCell[code] = {i, j};
      }
    for (size_t k = 0; k < kColours.size(); ++k) {
      if (count[k] == 0) continue;
      EXPECT_GE(count[k], 3) << "level " << level->number << ": colour " << k << " has only " << count[k]
                             << " bubble(s), first at row " << firstCell[k].first << " column "
                             << firstCell[k].second << "; it could never burst as a group";
    }
  }
}

// The hanging check above is only worth something if it reads the row shift right:
// each case hangs one bubble from a single neighbour across a row boundary.
TEST(PackagedLevelsCheckerTest, FloatingFollowsTheRowShift) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    bool floats;  // whether the last cell falls
  };
  const Case cases[] = {
      {"odd row meets the row above at j", {{0, 7}, {1, 7}}, false},
      {"odd row meets the row above at j+1", {{0, 1}, {1, 0}}, false},
      {"odd row does not meet the row above at j-1", {{0, 0}, {1, 1}}, true},
      {"even row meets the row above at j-1", {{0, 0}, {1, 0}, {2, 1}}, false},
      {"even row meets the row above at j", {{0, 7}, {1, 7}, {2, 7}}, false},
      {"even row does not meet the row above at j+1", {{0, 2}, {1, 2}, {2, 1}}, true},
      {"cells side by side in a row touch", {{0, 0}, {1, 0}, {1, 1}, {1, 2}}, false},
      {"a gap in a row cuts the chain", {{0, 0}, {1, 0}, {1, 2}}, true},
  };
  for (const Case& c : cases) {
    Grid grid(4, std::vector<int>(kBoardColumns, kEmpty));
    for (auto [i, j] : c.cells) grid[i][j] = 0;
    const auto floating = FloatingCells(grid);
    const bool lastFloats = !floating.empty() && floating.back() == c.cells.back();
    EXPECT_EQ(lastFloats, c.floats) << c.what;
    EXPECT_LE(floating.size(), 1u) << c.what;
  }
}

}  // namespace
