// The editor's Rate button through the real binary: the layout on the board is rated by the
// game's own binary in a child process, the dialog holds the board still meanwhile, and a
// layout that is not a level gets the editor's refusal instead of a rating.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ColorTable.h"
#include "e2e/RunBinary.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "editor/EditorRateTool.h"
#include "rating/LevelRating.h"

using namespace bubble;

namespace {

// The board's cells as the dump lists them.
std::string Cells(const std::string& dump) {
  const size_t at = dump.find("\"cells\":");
  // The closing "]]" ends the nested row list, and a missing key or ending both come out as npos
  // here, so the result is then an empty string. For "cells":[[0,-1],[2,-1]] the text returned
  // stops after the last -1, without the brackets.
  const size_t end = at == std::string::npos ? at : dump.find("]]", at);
  return end == std::string::npos ? "" : dump.substr(at, end - at);
}

// Runs the editor on editor level 1 (written from `layout`), loading it first, then `script`.
RunResult RunEditor(const TempDir& dir, const LevelLayout& layout, const std::string& script, int frames) {
  std::filesystem::create_directories(dir / "data/CreatedLevels");
  auto tex = LevelLoader::GetTexFromBubbleTypes(layout, GameColorMappings()->mappings);
  std::string error;
  // The && keeps a null texture from being dereferenced. EXPECT is used because gtest's ASSERT
  // macros need a function returning void; a failure is recorded and the run goes on.
  EXPECT_TRUE(tex && eng::SavePngFile(dir / "data/CreatedLevels/1.png", tex->image(), error)) << error;
  // The stream is a temporary, so the script is flushed and closed before the binary starts. The
  // load comes at frame 20, and the callers' own commands start at frame 25 or later.
  std::ofstream(dir / "s.txt") << "20 click LoadBtn\n" << script;
  // Callers pass one frame more than their last scripted one, such as 121 for a dump at frame 120,
  // so that the run reaches it.
  return RunBubblecomb("--headless --size 108x192 --seed 1 --scene LevelEditor --frames " + std::to_string(frames) +
                       " --data-dir " + dir / "data" + " --script " + dir / "s.txt");
}

LevelLayout BuiltInLevel(int n) {
  eng::Image image;
  std::string error;
  EXPECT_TRUE(eng::LoadPngFile(std::string(BC_SOURCE_DIR) + "/assets/Data/Levels/" + std::to_string(n) + ".png", image,
                               error))
      << error;
  // An image that does not map to a layout becomes an empty one, which the caller has to check
  // for.
  return LevelLoader::GetBubbleTypesFromImage(image, GameColorMappings()->mappings).value_or(LevelLayout{});
}

}  // namespace

TEST(EditorRateEndToEnd, RateShowsBothPlayersAnswersForTheBoardAndTheBoardStaysAsItWas) {
  TempDir dir;
  // The optional always holds a value here, so it is the emptiness check below that catches a
  // level that failed to load.
  const std::optional<LevelLayout> level = BuiltInLevel(1);
  ASSERT_FALSE(level->empty());
  eng::Log::SetEcho(false);
  SolverOptions careful;
  careful.player.kind = PlayerModel::Kind::Person;
  // The expected figures come from the same rater, run in this process with the same number of
  // games. The comparison with the dialog needs the child process to reach identical results.
  const LevelRating person = LevelRater::Rate(*level, EditorRateTool::kGames, careful);
  const LevelRating solver = LevelRater::Rate(*level, EditorRateTool::kGames);
  eng::Log::SetEcho(true);

  // The dump at 42 catches the dialog while it is still rating, and the one at 52 relies on
  // awaitrating at 50 for the finished answer.
  const RunResult r = RunEditor(dir, *level,
                                "30 dump " + dir / "before.json" + "\n"
                                "40 click RateBtn\n"
                                "42 dump " + dir / "rating.json" + "\n"
                                "45 click ClearBtn\n"  // under the dialog: the board is not the designer's now
                                "50 awaitrating\n"
                                "52 dump " + dir / "rated.json" + "\n"
                                "80 click PositiveBtn\n"  // OK
                                "120 dump " + dir / "after.json" + "\n",
                                121);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string rating = ReadText(dir / "rating.json"), rated = ReadText(dir / "rated.json");
  EXPECT_NE(rating.find("RATE LEVEL"), std::string::npos);
  EXPECT_NE(rating.find("CANCEL"), std::string::npos) << "a rating can be cancelled";
  const std::string answer =
      EditorRateTool::ResultText({person.wins, person.games, person.medianShots, person.fewestLeft},
                                 {solver.wins, solver.games, solver.medianShots, solver.fewestLeft});
  std::string quoted = answer;  // as the dump writes it
  // Only the first line break is escaped, so the answer must hold exactly one: with none, replace
  // would throw on npos.
  quoted.replace(quoted.find('\n'), 1, "\\n");
  EXPECT_NE(rated.find(quoted), std::string::npos) << answer << "\n" << rated.substr(0, 600);
  EXPECT_EQ(rated.find("Rating..."), std::string::npos);
  const std::string before = Cells(ReadText(dir / "before.json"));
  // Without this, two dumps with no cells would both give an empty string and pass as equal below.
  EXPECT_NE(before.find("0"), std::string::npos) << "the level was loaded";
  EXPECT_EQ(Cells(ReadText(dir / "after.json")), before);
}

TEST(EditorRateEndToEnd, ALayoutThatIsNotALevelIsRefusedAsTheEditorRefusesIt) {
  struct Case {
    const char* what;
    LevelLayout layout;
    std::string script;
    const char* refusal;
  } cases[] = {
      {"floating", LevelLayout(12, std::vector<int32_t>(8, -1)), "", "Some bubbles are floating in the air!"},
      {"empty", LevelLayout(12, std::vector<int32_t>(8, -1)), "25 click ClearBtn\n", "Add some bubbles, then try to rate."},
  };
  // The bubble at row 3, column 4 has nothing around it, as rows 1 and 2 are empty, so it hangs
  // from nothing.
  cases[0].layout[0][0] = 0;
  cases[0].layout[3][4] = 1;
  // This single bubble is loaded at frame 20 and cleared at 25, so the board is empty when Rate is
  // clicked at 40.
  cases[1].layout[0][0] = 0;
  for (Case& c : cases) {
    TempDir dir;
    const RunResult r = RunEditor(dir, c.layout, c.script + "40 click RateBtn\n60 dump " + dir / "d.json" + "\n", 61);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string dump = ReadText(dir / "d.json");
    EXPECT_NE(dump.find(c.refusal), std::string::npos) << c.what << "\n" << dump.substr(0, 600);
    EXPECT_EQ(dump.find("Rating..."), std::string::npos) << c.what;
  }
}

TEST(EditorRateEndToEnd, CancelEndsTheRatingAndTheBoardCanBeEditedAgain) {
  TempDir dir;
  // The last level: 20 games of it take far longer than the few frames before CANCEL.
  int last = 1;
  // Counts up to the first missing number: with 1.png to 3.png present and no 4.png, it stops at
  // 3.
  while (std::filesystem::exists(std::string(BC_SOURCE_DIR) + "/assets/Data/Levels/" + std::to_string(last + 1) + ".png"))
    ++last;
  const RunResult r = RunEditor(dir, BuiltInLevel(last),
                                "40 click RateBtn\n"
                                "46 click NegativeBtn\n"  // CANCEL, long before 20 games are played
                                "80 click ClearBtn\n"
                                "81 dump " + dir / "d.json" + "\n",
                                82);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string dump = ReadText(dir / "d.json");
  EXPECT_NE(dump.find("Rating cancelled."), std::string::npos) << dump.substr(0, 600);
  EXPECT_EQ(dump.find("clears it"), std::string::npos);
  std::string cells = Cells(dump);
  // The empty cells' -1 goes first, or its digit would count as colour 1 in the search below.
  for (size_t at; (at = cells.find("-1")) != std::string::npos;) cells.erase(at, 2);
  EXPECT_EQ(cells.find_first_of("012345"), std::string::npos) << "the board is the designer's again: " << cells;
}
