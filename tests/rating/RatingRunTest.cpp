// The editor's rating in process: solver games played a slice at a time beside a running
// engine give the numbers of the command line's --rate-level for the same level.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "content/ColorTable.h"
#include "e2e/RunBinary.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "editor/EditorRateTool.h"
#include "solver/LayoutArt.h"
#include "rating/RatingRun.h"

namespace {

using namespace bubble;

#if defined(__SANITIZE_ADDRESS__)
// Rates one small level twice, through the binary and through RatingRun in this process, and
// requires the same five numbers from both. A rating begins with Start, goes on with repeated
// Advance calls while the state is Running, and is read from rating() once it is Done or Failed.
// The other tests cover cancelling, a layout that is refused, and the sentence made from two
// outcomes. The seed count goes to both sides, since other seeds would mean other games.
constexpr int32_t kSeeds = 4;  // the sanitizer build plays many times slower
#else
constexpr int32_t kSeeds = 12;
#endif

const LevelLayout& Level() {
  static const LevelLayout level = Art({"01230123", "1230123.", "23012301", "3012301.", "0123"});
  return level;
}

TEST(RatingRun, GivesTheNumbersOfTheCommandLineWhilePlayedBesideAGame) {
  TempDir dir;
  // The binary takes its level from a picture file, so the layout is drawn with the game's colour
  // table and saved; both sides then play the same bubbles.
  auto tex = LevelLoader::GetTexFromBubbleTypes(Level(), GameColorMappings()->mappings);
  std::string error;
  ASSERT_TRUE(tex && eng::SavePngFile(dir / "level.png", tex->image(), error)) << error;
  struct Case {
    const char* args;
    // Must describe the same player as args. The empty braces leave the defaults, which stand for
    // the solver.
    PlayerModel player;
  } cases[] = {{"--player solver", {}}, {"--player person --aim-error 2.5", {PlayerModel::Kind::Person, 2.5f}}};
  eng::Log::SetEcho(false);
  for (const Case& c : cases) {
    const RunResult cli = RunBubblecomb("--rate-level " + dir / "level.png" + " --seeds " + std::to_string(kSeeds) +
                                        " --progress " + c.args);
    ASSERT_EQ(cli.exitCode, 0) << cli.output;
    int w = -1, g = -1, m = -1, q = -1, l = -1;
    const size_t at = cli.output.find("result ");
    ASSERT_NE(at, std::string::npos) << cli.output;
    // sscanf returns how many numbers it converted, so 5 means that none of them is still -1.
    ASSERT_EQ(std::sscanf(cli.output.c_str() + at, "result %d %d %d %d %d", &w, &g, &m, &q, &l), 5) << cli.output;

    eng::Engine game;  // the editor's engine, current throughout
    SolverOptions options;
    options.player = c.player;
    RatingRun run;
    run.Start(Level(), kSeeds, options);
    int32_t lastDone = 0, slices = 0;
    while (run.Advance(0.002) == RatingRun::State::Running) {
      // Equal is allowed, because a slice may end in the middle of a game.
      EXPECT_GE(run.gamesDone(), lastDone);
      lastDone = run.gamesDone();
      ++slices;
      // Each unfinished slice must give the editor's engine back as the current one before Advance
      // returns.
      ASSERT_EQ(eng::Engine::Current(), &game);
    }
    ASSERT_EQ(run.state(), RatingRun::State::Done) << run.rating().error;
    // Only calls that returned Running are counted, so 2 slices here mean at least three calls to
    // Advance.
    EXPECT_GT(slices, 1) << "the rating came in slices";
    EXPECT_EQ(run.gamesDone(), kSeeds);
    const LevelRating& r = run.rating();
    EXPECT_EQ(r.wins, w) << c.args;
    EXPECT_EQ(r.games, g) << c.args;
    EXPECT_EQ(r.medianShots, m) << c.args;
    EXPECT_EQ(r.quickShots, q) << c.args;
    EXPECT_EQ(r.fewestLeft, l) << c.args;
  }
  eng::Log::SetEcho(true);
}

TEST(RatingRun, CancelDropsTheGameInPlayAndALayoutThatDoesNotFitFails) {
  eng::Log::SetEcho(false);
  RatingRun run;
  // Fifty games and one very short slice leave the run unfinished, so Cancel has a game to drop.
  run.Start(Level(), 50, {});
  run.Advance(0.001);
  ASSERT_EQ(run.state(), RatingRun::State::Running);
  run.Cancel();
  EXPECT_EQ(run.state(), RatingRun::State::Idle);
  EXPECT_EQ(run.gamesDone(), 0);
  EXPECT_EQ(eng::Engine::Current(), nullptr) << "no engine is left behind";

  // The same object is started again after Cancel. The failure is expected from the first Advance,
  // with its reason in rating().error.
  run.Start(LevelLayout(3, std::vector<int32_t>(8, 0)), 5, {});
  EXPECT_EQ(run.Advance(1), RatingRun::State::Failed);
  EXPECT_FALSE(run.rating().error.empty());
  eng::Log::SetEcho(true);
}

TEST(RatingRun, TheAnswerReadsAsADesignerWouldSayIt) {
  using O = EditorRateTool::Outcome;
  struct Case {
    // In order: wins, games, shots and the fewest bubbles left. {17, 20, 12, 4} reads as 17 of 20
    // games, about 12 shots.
    O person, solver;
    const char* text;
  } cases[] = {
      {{17, 20, 12, 4}, {20, 20, 9, 0}, "A careful player clears it in 17 of 20 games, about 12 shots;\nthe solver in 20 of 20."},
      {{20, 20, 1, 0}, {20, 20, 1, 0}, "A careful player clears it in 20 of 20 games, about 1 shot;\nthe solver in 20 of 20."},
      // No win is no contradiction: what is said is how close the best try came.
      {{0, 20, 6, 5}, {18, 20, 30, 2}, "A careful player does not clear it in 20 games (the best try left 5 bubbles);\n"
                                       "the solver clears it in 18 of 20."},
      {{0, 20, 6, 5}, {0, 20, 30, 1}, "Not cleared in 20 games by a careful player or the solver; the best try left 1 bubble."},
  };
  // The wording turns on who has wins. With none on either side, the smaller remainder is quoted:
  // 5 and 1 give "1 bubble", in the singular.
  for (const Case& c : cases) EXPECT_EQ(EditorRateTool::ResultText(c.person, c.solver), c.text);
}

}  // namespace
