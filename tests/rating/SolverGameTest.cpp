// Whole games played by the solver on the real board, and the rating built on them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/appinfo/Vibration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "solver/LayoutArt.h"
#include "rating/LevelRating.h"
#include "rating/SolverGame.h"

namespace {

using namespace bubble;

class SolverGameTest : public ::testing::Test {
 protected:
  // The echo switch is static and outlives the fixture, so TearDown has to turn it back on for
  // whatever test runs next.
  void SetUp() override { eng::Log::SetEcho(false); }
  void TearDown() override { eng::Log::SetEcho(true); }
};

// Played out of sight (the daily search, a rating) and never felt: its bursts buzzed the phone.
TEST_F(SolverGameTest, ClearsAnEasyLevelAndEveryShotLandsWhereItWasAimedWithoutBuzzing) {
  std::vector<int> buzzes;
  eng::Vibration::SetMotor([&buzzes](int ms) { buzzes.push_back(ms); });
  // The motor callback holds a reference to buzzes. A failed ASSERT_TRUE in the loop returns from
  // the test at once, and this destructor still unhooks the callback then, before buzzes goes
  // away, because unplug is declared after it.
  struct Unplug {
    ~Unplug() { eng::Vibration::SetMotor(nullptr); }
  } unplug;
  const LevelLayout level = Art({"00112200", "00112200", "00112200"});
  for (uint64_t seed : {1u, 2u, 3u}) {
    const GameResult g = SolverGame::Play(level, seed);
    ASSERT_TRUE(g.played) << g.error;
    EXPECT_TRUE(g.won) << "seed " << seed;
    EXPECT_GT(g.shots, 3);
    EXPECT_EQ(g.mispredicted, 0) << "seed " << seed;
  }
  EXPECT_TRUE(buzzes.empty()) << buzzes.size() << " buzzes";
}

TEST_F(SolverGameTest, ASeedPlaysTheSameGameEveryTime) {
  const LevelLayout level = Art({"01230123", "1230123.", "23012301", "3012301.", "01230123", "1230123."});
  // Both games use seed 11. Comparing the shiftsAt vectors checks the number of shifts and the
  // moment of each one.
  const GameResult a = SolverGame::Play(level, 11), b = SolverGame::Play(level, 11);
  EXPECT_EQ(a.won, b.won);
  EXPECT_EQ(a.shots, b.shots);
  EXPECT_EQ(a.shiftsAt, b.shiftsAt);
  EXPECT_EQ(a.mispredicted, 0);
}

TEST_F(SolverGameTest, AHardLevelBringsTheBoardDownAndCanBeLost) {
  // Six colours in single bubbles down to the ninth row: most shots miss.
  const LevelLayout level = Art({"01234501", "2345012.", "45012345", "0123450.", "23450123", "4501234.",
                                 "01234501", "2345012.", "45012345"});
  // Wins and shifts are summed over four seeds, so a single lucky game does not fail the test.
  int losses = 0, shifts = 0;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const GameResult g = SolverGame::Play(level, seed);
    ASSERT_TRUE(g.played);
    losses += g.won ? 0 : 1;
    shifts += static_cast<int>(g.shiftsAt.size());
    // Starting at 1 compares each shift with the one before it. A game with no shift or just one
    // has nothing to compare.
    for (size_t k = 1; k < g.shiftsAt.size(); ++k) EXPECT_GT(g.shiftsAt[k], g.shiftsAt[k - 1]);
  }
  EXPECT_GT(shifts, 0);
  EXPECT_GT(losses, 0);
}

TEST_F(SolverGameTest, RefusesALayoutOfTheWrongSizeAndPlaysBesideARunningEngine) {
  GameResult g = SolverGame::Play(LevelLayout(3, std::vector<int32_t>(8, 0)), 1);
  EXPECT_FALSE(g.played);
  EXPECT_FALSE(g.error.empty());
  // A game started while another engine is alive must leave that engine as the current one when it
  // returns.
  eng::Engine running;
  g = SolverGame::Play(Art({"000"}), 1);
  EXPECT_TRUE(g.played) << g.error;
  EXPECT_TRUE(g.won);
  EXPECT_EQ(eng::Engine::Current(), &running);
}

TEST_F(SolverGameTest, TheRatingCountsWinsAndTakesTheMedianOfTheWins) {
  int calls = 0;
  const LevelRating r = LevelRater::Rate(Art({"00112200", "00112200"}), 5, {}, [&](int done, int total) {
    // The pre-increment expects done to run 1, 2, 3, 4, 5 without gaps, and the check on calls
    // below catches a missing last report.
    EXPECT_EQ(done, ++calls);
    EXPECT_EQ(total, 5);
  });
  EXPECT_EQ(r.games, 5);
  EXPECT_EQ(r.wins, 5);
  EXPECT_GT(r.medianShots, 0);
  EXPECT_FALSE(r.worstLost);
  EXPECT_EQ(calls, 5);
  EXPECT_NE(LevelRater::Summary(r).find("5/5 won (100%)"), std::string::npos) << LevelRater::Summary(r);
  // The blank third row still counts because a bubble lies below it, giving 4 rows. Dots are empty
  // cells, so the bubbles are 4 + 1 + 1 = 6, in colours 0, 1 and 2.
  const LayoutFacts f = LevelRater::Facts(Art({"0011", "2...", "", "..1."}));
  EXPECT_EQ(f.rows, 4);
  EXPECT_EQ(f.colours, 3);
  EXPECT_EQ(f.bubbles, 6);
}

}  // namespace
