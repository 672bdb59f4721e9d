// The rating in a child process: the game's own binary rates a layout written to a private
// file, and the parent reads its progress without waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "content/ColorTable.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "solver/EditorRateTool.h"
#include "solver/LayoutArt.h"
#include "solver/LevelRating.h"
#include "solver/RatingProcess.h"

namespace {

using namespace bubble;

#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kSeeds = 6;  // the sanitizer build plays many times slower
#else
constexpr int32_t kSeeds = 20;
#endif

// Draws the layout in the game's colour table, which lets the child read the same bubbles back
// from the picture. The null check comes first, so a failed texture is reported without being
// used.
std::vector<uint8_t> Png(const LevelLayout& layout) {
  auto tex = LevelLoader::GetTexFromBubbleTypes(layout, GameColorMappings()->mappings);
  std::vector<uint8_t> png;
  std::string error;
  EXPECT_TRUE(tex && eng::EncodePng(tex->image(), png, error)) << error;
  return png;
}

// Polls until the job leaves Running or two minutes pass. A child that hangs therefore comes back
// as Running and fails the caller's expectation instead of blocking the suite.
RatingProcess::State RunToEnd(RatingProcess& job, std::vector<int32_t>* seen = nullptr) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (job.Poll() == RatingProcess::State::Running && std::chrono::steady_clock::now() < until) {
    // Only changes are kept: polls reading 0, 0, 1, 1, 3 give 0, 1, 3. The count at the final poll
    // is not added, because the loop has ended by then.
    if (seen && (seen->empty() || seen->back() != job.gamesDone())) seen->push_back(job.gamesDone());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return job.state();
}

TEST(RatingProcess, TheChildRatesTheLayoutAsTheSolverDoesAndReportsEachGame) {
  const LevelLayout level = Art({"01201201", "1201201.", "20120120", "0120120."});
  RatingProcess job;
  job.executable = BC_BINARY_PATH;
  std::string error;
  ASSERT_TRUE(job.Start(Png(level), kSeeds, error)) << error;
  // Copied while the child runs, since the path is needed at the end to see that the file is gone.
  const std::string file = job.levelFile();
  EXPECT_TRUE(std::filesystem::exists(file));
  std::vector<int32_t> seen;
  ASSERT_EQ(RunToEnd(job, &seen), RatingProcess::State::Done) << job.error();

  eng::Log::SetEcho(false);
  // The same layout and number of seeds, rated in this process with the default options, is the
  // yardstick for the child's figures.
  const LevelRating here = LevelRater::Rate(level, kSeeds);
  eng::Log::SetEcho(true);
  EXPECT_EQ(job.games(), kSeeds);
  EXPECT_EQ(job.gamesDone(), kSeeds);
  EXPECT_EQ(job.wins(), here.wins) << "the same seeds play the same games";
  EXPECT_EQ(job.medianShots(), here.medianShots);
  // The count was read while the games went on: it rose, and some games were seen one by one.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Counts of 0 and kSeeds say nothing about progress, so at least two different values in between
  // must have been seen.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int32_t d) { return d > 0 && d < kSeeds; }), 1);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the level file is removed";
}

TEST(RatingProcess, CancelEndsTheChildAndRemovesItsFile) {
  RatingProcess job;
  job.executable = BC_BINARY_PATH;
  std::string error;
  // A thousand games keep the child busy, so the poll that follows still finds it running and
  // there is something to cancel.
  ASSERT_TRUE(job.Start(Png(Art({"01201201"})), 1000, error)) << error;
  EXPECT_EQ(job.Poll(), RatingProcess::State::Running);
  const std::string file = job.levelFile();
  EXPECT_TRUE(std::filesystem::exists(file));
  job.Cancel();
  // A cancelled job goes back to Idle, not to Failed, and its file is already gone when Cancel
  // returns.
  EXPECT_EQ(job.state(), RatingProcess::State::Idle);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RatingProcess, AChildThatCannotRateIsAFailureWithItsReason) {
  // Both children start, so Start succeeds and the failure shows only through polling. The first
  // is the real binary given bytes that are no PNG; the second is a program that exits at once and
  // prints nothing.
  struct Case {
    const char* executable;
    std::vector<uint8_t> png;
    const char* reason;
  } cases[] = {
      {BC_BINARY_PATH, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, "PNG"},
      {"/bin/false", Png(Art({"0"})), "without a result"},
  };
  for (const Case& c : cases) {
    RatingProcess job;
    job.executable = c.executable;
    std::string error;
    ASSERT_TRUE(job.Start(c.png, 20, error)) << error;
    // Read before the run ends, so that the removal can be checked after a failure too.
    const std::string file = job.levelFile();
    EXPECT_EQ(RunToEnd(job), RatingProcess::State::Failed) << c.executable;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NE(job.error().find(c.reason), std::string::npos) << job.error();
  }
  // An executable that does not exist fails in Start itself, with the reason in the caller's
  // string, and leaves no file behind.
  RatingProcess missing;
  missing.executable = "/nonexistent/bubblecomb";
  std::string error;
  EXPECT_FALSE(missing.Start(Png(Art({"0"})), 20, error));
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
  EXPECT_TRUE(missing.levelFile().empty()) << "its file is removed";
}

TEST(RatingProcess, TheAnswerReadsAsADesignerWouldSayIt) {
  using O = EditorRateTool::Outcome;
  // The figures are wins, games, typical shots and the fewest bubbles left, so {17, 20, 12, 4}
  // reads as 17 of 20 in about 12 shots. The shots are left out for a player without a win. When
  // both fail, the smaller remainder counts: 5 and 1 give 1 bubble, in the singular.
  struct Case {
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
  for (const Case& c : cases) EXPECT_EQ(EditorRateTool::ResultText(c.person, c.solver), c.text);
}

}  // namespace
