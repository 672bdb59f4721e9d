// The designer's session through the real binary: build a layout with the mouse, save it,
// test it and stop during the flight, save again over it, then delete the level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/ColorTable.h"
#include "e2e/RunBinary.h"
#include "levels/LevelLoader.h"
#include "platform/image/Png.h"

using namespace bubble;

namespace {

// Reference-screen points of the editor's layout (1080 x 1920): palette colour k, and the
// top row's cells (the grid's first cell is at x 96, one bubble is 119 px wide).
std::string Palette(int k) { return std::to_string(144 + 156 * k) + " 1624"; }
std::string TopCell(int j) { return std::to_string(96 + 119 * j) + " 250"; }

std::optional<LevelLayout> LevelIn(const std::string& file) {
  eng::Image image;
  std::string error;
  if (!eng::LoadPngFile(file, image, error)) return std::nullopt;
  return LevelLoader::GetBubbleTypesFromImage(image, GameColorMappings()->mappings);
}

}  // namespace

TEST(EditorEndToEnd, StopTestDuringTheFlightThenSaveWritesTheLayoutFromBeforeTestAndDeleteRemovesIt) {
  TempDir dir;
  std::string s;
  int f = 10;
  // Row 0: 0 1 0 1 0 1 0 1, dragged from the palette.
  for (int j = 0; j < 8; ++j, f += 4) {
    s += std::to_string(f) + " mouse move " + Palette(j % 2) + "\n";
    s += std::to_string(f + 1) + " mouse down 0 " + Palette(j % 2) + "\n";
    s += std::to_string(f + 2) + " mouse move " + TopCell(j) + "\n";
    s += std::to_string(f + 3) + " mouse up 0 " + TopCell(j) + "\n";
  }
  s += "50 click SaveBtn\n"      // a first save: the file is new
       "80 click PositiveBtn\n"  // OK
       "120 click TestBtn\n"
       "130 shoot 0\n"
       "142 click TestBtn\n"     // Stop Test while the shot flies
       "200 click SaveBtn\n"     // the file exists: the overwrite question
       "230 click PositiveBtn\n" // YES
       "231 dump " + dir / "saved.json" + "\n"
       "232 quit\n";
  std::ofstream(dir / "s.txt") << s;
  const std::string file = dir / "data" + "/CreatedLevels/1.png";

  RunResult r = RunBubblecomb("--headless --size 108x192 --seed 1 --scene LevelEditor --frames 240 --data-dir " +
                              dir / "data" + " --script " + dir / "s.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string saved = ReadText(dir / "saved.json");
  EXPECT_NE(saved.find("has been saved at: "), std::string::npos) << saved.substr(0, 400);
  EXPECT_NE(saved.find("\"totalMoves\":0"), std::string::npos);
  LevelLayout expected(12, std::vector<int32_t>(8, -1));
  expected[0] = {0, 1, 0, 1, 0, 1, 0, 1};
  const std::optional<LevelLayout> level = LevelIn(file);
  ASSERT_TRUE(level.has_value()) << "the level file was written";
  EXPECT_EQ(*level, expected) << "no stray shot in the saved level";

  // A second session: the delete question's YES removes the file.
  std::ofstream(dir / "d.txt") << "30 click DeleteBtn\n"
                                  "60 click PositiveBtn\n"  // YES
                                  "61 dump " + dir / "deleted.json" + "\n";
  r = RunBubblecomb("--headless --size 108x192 --seed 1 --scene LevelEditor --frames 62 --data-dir " + dir / "data" +
                    " --script " + dir / "d.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string deleted = ReadText(dir / "deleted.json");
  EXPECT_NE(deleted.find("Level #1 has been deleted."), std::string::npos) << deleted.substr(0, 400);
  EXPECT_FALSE(std::filesystem::exists(file));
}
