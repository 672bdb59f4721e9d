// Turns the text art in levels.cpp into the packaged level images Data/Levels/N.png.
//   levelgen OUTDIR       check every level, then write OUTDIR/1.png ... OUTDIR/N.png
//   levelgen --describe   check and print every level with its groups, write nothing
//   levelgen --random SEED  print the random board of that seed (the daily puzzle's kind)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "levelgen/Grid.h"
#include "levelgen/RandomBoard.h"
#include "levels.h"
#include "levels/LevelTable.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"

namespace {

// The game's colour table, row k for bubble code k. A level pixel must be exactly one of
// these (alpha 255) or fully transparent black.
constexpr eng::Color32 kPalette[levelgen::kColours] = {
    {213, 94, 0, 255}, {240, 228, 66, 255}, {0, 158, 115, 255},
    {86, 180, 233, 255}, {0, 114, 178, 255}, {204, 121, 167, 255},
};

eng::Image ToImage(const levelgen::Grid& grid) {
  eng::Image image(levelgen::kColumns, levelgen::kRows);
  for (int i = 0; i < levelgen::kRows; ++i)
    for (int j = 0; j < levelgen::kColumns; ++j)
      if (grid[i][j] >= 0) image.SetPixel(j, i, kPalette[grid[i][j]]);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--random") == 0) {
    const levelgen::Grid grid = levelgen::RandomBoard(std::strtoull(argv[2], nullptr, 10));
    std::printf("board %s\n%s", levelgen::ChecksumText(grid).c_str(), levelgen::Describe(grid).c_str());
    return 0;
  }
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: levelgen OUTDIR | levelgen --describe | levelgen --random SEED\n");
    return 2;
  }
  const bool describe = std::strcmp(argv[1], "--describe") == 0;
  const auto& levels = levelgen::Levels();

  // Check everything before writing anything, so a broken level never ships half a set.
  std::vector<levelgen::Grid> grids(levels.size());
  bool ok = true;
  for (size_t n = 0; n < levels.size(); ++n) {
    std::string error;
    if (!levelgen::ParseArt(levels[n].rows, grids[n], error) || !levelgen::CheckRules(grids[n], error)) {
      std::fprintf(stderr, "level %zu (%s): %s\n", n + 1, levels[n].name, error.c_str());
      ok = false;
    }
  }
  if (!ok) return 1;

  if (describe) {
    for (size_t n = 0; n < levels.size(); ++n)
      std::printf("level %zu: %s\n%s\n", n + 1, levels[n].name, levelgen::Describe(grids[n]).c_str());
    return 0;
  }

  const std::string dir = argv[1];
  std::string error;
  if (!eng::files::CreateDirectory(dir, error, "level folder")) {
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return 1;
  }
  for (size_t n = 0; n < levels.size(); ++n) {
    const std::string path = eng::files::JoinPath(dir, std::to_string(n + 1) + ".png");
    if (!eng::SavePngFile(path, ToImage(grids[n]), error)) {
      std::fprintf(stderr, "levelgen: %s\n", error.c_str());
      return 1;
    }
  }
  // The names go into the level table beside the images, line N for level N: the READY
  // banner and the level selection show them. The measured columns of a level that keeps its
  // name are kept until the next rating rewrites them (the packaged-level test says when they
  // no longer hold).
  const std::string tablePath = eng::files::JoinPath(dir, "levels.tsv");
  std::vector<bubble::LevelTableRow> before;
  if (std::vector<uint8_t> old; eng::files::ReadAllBytes(tablePath, old, error))
    before = bubble::LevelTable::Parse(std::string(old.begin(), old.end()));
  std::vector<bubble::LevelTableRow> rows;
  for (size_t n = 0; n < levels.size(); ++n) {
    bubble::LevelTableRow row;
    for (const auto& b : before)
      if (b.name == levels[n].name) row = b;
    row.number = static_cast<int32_t>(n + 1);
    row.name = levels[n].name;
    rows.push_back(row);
  }
  const std::string table = bubble::LevelTable::Format(rows);
  if (!eng::files::WriteAllBytes(tablePath, std::vector<uint8_t>(table.begin(), table.end()), error)) {
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("levelgen: wrote %zu levels and the level table to %s\n", levels.size(), dir.c_str());
  return 0;
}
