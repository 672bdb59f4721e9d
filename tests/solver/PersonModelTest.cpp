// The person model: its hand is a seeded Gaussian of the set spread, it banks off a wall only
// when nothing straight makes a match, and whole games with it repeat exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardPlayFixture.h"
#include "platform/core/Log.h"
#include "solver/LayoutArt.h"
#include "rating/LevelRating.h"
#include "solver/PersonModel.h"
#include "rating/SolverGame.h"

namespace {

using namespace bubble;

TEST(PersonModelHand, IsASeededGaussianOfTheSetSpread) {
  PersonModel a(7, 2.5f), b(7, 2.5f), other(8, 2.5f), steady(7, 0.0f);
  double sum = 0, squares = 0;
  int differ = 0;
  constexpr int kDraws = 20000;
  for (int k = 0; k < kDraws; ++k) {
    const float e = a.NextError();
    EXPECT_EQ(e, b.NextError());
    differ += e != other.NextError();
    EXPECT_EQ(steady.NextError(), 0.0f);
    sum += e;
    squares += static_cast<double>(e) * e;
  }
  const double mean = sum / kDraws, spread = std::sqrt(squares / kDraws - mean * mean);
  EXPECT_NEAR(mean, 0.0, 0.05);
  EXPECT_NEAR(spread, 2.5, 0.05);
  EXPECT_GT(differ, kDraws - 10);
}

TEST(PersonModelHand, NamesItselfForTheRatingLine) {
  PlayerModel p;
  EXPECT_EQ(p.Describe(), "solver");
  ASSERT_TRUE(PlayerModel::ParseKind("person", p.kind));
  p.aimError = 4;
  EXPECT_EQ(p.Describe(), "person (aim error 4 degrees)");
  EXPECT_FALSE(PlayerModel::ParseKind("Person", p.kind));
}

class PersonModelBoardTest : public BoardPlayTest {
 protected:
  PlannerContext Context() const {
    PlannerContext ctx;
    ctx.launcher = board->playerBubble->transform().position();
    ctx.lookAhead = false;
    return ctx;
  }
};

// Behind the shield only a shot off a wall reaches the gap between two pairs of the shot's
// colour, and the solver takes it for five; the person takes the pair it can reach straight,
// and banks only when no pair can be reached that way.
TEST_F(PersonModelBoardTest, BanksOnlyWhenNoStraightShotMakesAMatch) {
  struct Case {
    const char* what;
    std::vector<std::string> art;
    bool personBanks;
  };
  const Case cases[] = {
      {"a pair in reach and five off the wall", {"00.00...", "........", "........", "..111..."}, false},
      {"only a pair behind the shield", {"...00...", "........", "........", "..111..."}, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(c.art)) << c.what;
    board->SetBubbleType(board->playerBubble.get(), 0);
    const ShotChoice solver = ShotPlanner::Choose(*board, Context());
    ASSERT_TRUE(solver.found) << c.what;
    EXPECT_GE(solver.bounces, 1) << c.what;
    EXPECT_GE(solver.burst, 3) << c.what;
    PersonModel person(1, 0.0f);
    const ShotChoice chosen = person.Choose(*board, Context());
    ASSERT_TRUE(chosen.found) << c.what;
    EXPECT_GE(chosen.burst, 3) << c.what;
    EXPECT_EQ(chosen.bounces >= 1, c.personBanks) << c.what;
    if (!c.personBanks) {
      EXPECT_GT(solver.burst, chosen.burst) << c.what;
    }
  }
}

// The ready bubble (a lone 1) can make no match, the next one (0, beside a pair) can: with the
// swap allowed both players swap and burst the pair; without it they shoot the lone colour.
TEST_F(PersonModelBoardTest, BothPlayersSwapWhenOnlyTheNextBubbleMatches) {
  for (const bool allowed : {true, false}) {
    ASSERT_TRUE(Load({"00...2..", ".....2..", ".....1.."}));
    board->SetBubbleType(board->playerBubble.get(), 1);
    board->SetBubbleType(board->nextBubble.get(), 0);
    PlannerContext ctx = Context();
    ctx.allowSwap = allowed;
    PersonModel person(1, 0.0f);
    const ShotChoice p = person.Choose(*board, ctx), s = ShotPlanner::Choose(*board, ctx);
    EXPECT_EQ(p.swap, allowed);
    EXPECT_EQ(s.swap, allowed);
    EXPECT_EQ(p.burst > 0, allowed);
    EXPECT_EQ(s.burst > 0, allowed);
  }
}

TEST_F(PersonModelBoardTest, TheErrorMovesTheAimWithinTheLauncherRange) {
  ASSERT_TRUE(Load({"00112200", "00112200"}));
  PlannerContext ctx = Context();
  ctx.maxAngle = 20.0f;
  PersonModel wild(3, 30.0f);
  for (int k = 0; k < 50; ++k) EXPECT_LE(std::fabs(wild.Choose(*board, ctx).degrees), 20.0f);
}

class PersonGameTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetEcho(false); }
  void TearDown() override { eng::Log::SetEcho(true); }
};

TEST_F(PersonGameTest, ARatingRepeatsExactlyAndAShakierHandWinsLess) {
  const LevelLayout level = Art({"01230123", "1230123.", "23012301", "3012301.", "01230123"});
  SolverOptions steady, shaky;
  steady.player.kind = shaky.player.kind = PlayerModel::Kind::Person;
  steady.player.aimError = 1.0f;
  shaky.player.aimError = 8.0f;
  const LevelRating a = LevelRater::Rate(level, 12, steady), b = LevelRater::Rate(level, 12, steady);
  ASSERT_EQ(a.results.size(), b.results.size());
  for (size_t k = 0; k < a.results.size(); ++k) {
    EXPECT_EQ(a.results[k].won, b.results[k].won) << "seed " << k + 1;
    EXPECT_EQ(a.results[k].shots, b.results[k].shots) << "seed " << k + 1;
    EXPECT_EQ(a.results[k].bubblesLeft, b.results[k].bubblesLeft) << "seed " << k + 1;
  }
  EXPECT_EQ(a.quickShots, b.quickShots);
  const LevelRating s = LevelRater::Rate(level, 12, shaky);
  EXPECT_LT(s.wins, a.wins);
  EXPECT_GT(s.fewestLeft, 0);
  EXPECT_NE(LevelRater::Summary(s).find("person (aim error 8 degrees): "), std::string::npos) << LevelRater::Summary(s);
}

TEST(LevelRaterPercentile, TakesTheRankAtTheShare) {
  EXPECT_EQ(LevelRater::Percentile({}, 0.25), 0);
  EXPECT_EQ(LevelRater::Percentile({9}, 0.25), 9);
  EXPECT_EQ(LevelRater::Percentile({4, 1, 3, 2}, 0.5), 3);  // the upper middle, as the median always was
  EXPECT_EQ(LevelRater::Percentile({8, 7, 6, 5, 4, 3, 2, 1}, 0.25), 3);
}

}  // namespace
