// Stars, bests and the daily streak in the preferences: each figure keeps the better value,
// a run trying a level file stores none, and the streak counts back from today.
#include "services/Progress.h"

#include <gtest/gtest.h>

#include "platform/appinfo/Application.h"
#include "platform/storage/TestTempDir.h"
#include "services/Prefs.h"
#include "support/SaveFolderFixture.h"

using namespace bubble;
using levelgen::DailyDate;

namespace {

class ProgressTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    eng::GameObject::Create("Prefs")->AddComponent<Prefs>();
  }
  void TearDown() override {
    SaveFolderTest::TearDown();
    Prefs::SetProgressStored(true);
  }
};

TEST_F(ProgressTest, EachFigureKeepsTheBetterResult) {
  ClearRecord first = Progress::RecordClear(4, 2, 500, 9);
  EXPECT_FALSE(first.newBest) << "a first clear is no record to beat";
  EXPECT_EQ(first.now.stars, 2);
  // Fewer stars, but a higher score: the score moves, the rest stays.
  ClearRecord second = Progress::RecordClear(4, 1, 650, 12);
  EXPECT_TRUE(second.newBest);
  EXPECT_EQ(second.now.stars, 2);
  EXPECT_EQ(second.now.score, 650);
  EXPECT_EQ(second.now.shots, 9);
  EXPECT_FALSE(Progress::RecordClear(4, 2, 100, 9).newBest);
  EXPECT_TRUE(Progress::RecordClear(4, 3, 100, 7).newBest);
  const LevelBest b = Progress::Best(4);
  EXPECT_EQ(b.stars, 3);
  EXPECT_EQ(b.score, 650);
  EXPECT_EQ(b.shots, 7);
  Progress::RecordClear(1, 3, 10, 2);
  EXPECT_EQ(Progress::TotalStars(4), 6);
  EXPECT_EQ(Progress::TotalStars(3), 3) << "levels past the count are not counted";
}

TEST_F(ProgressTest, ARunTryingALevelFileStoresNothing) {
  Prefs::SetProgressStored(false);
  Progress::RecordClear(2, 3, 900, 3);
  Progress::RecordDaily({2027, 1, 15}, 3);
  EXPECT_EQ(Progress::Best(2).stars, 0);
  EXPECT_EQ(Progress::DailyStars({2027, 1, 15}), 0);
}

TEST_F(ProgressTest, TheStreakCountsClearedDaysBackFromToday) {
  const DailyDate today{2027, 3, 1};  // 2027 is no leap year: the day before is 28 February
  EXPECT_EQ(Progress::Streak(today), 0);
  Progress::RecordDaily({2027, 2, 28}, 1);
  Progress::RecordDaily({2027, 2, 27}, 3);
  Progress::RecordDaily({2027, 2, 25}, 2);  // a day missed before it
  EXPECT_EQ(Progress::Streak(today), 2) << "today not played yet does not break it";
  EXPECT_EQ(Progress::RecordDaily(today, 2), 2);
  EXPECT_EQ(Progress::RecordDaily(today, 1), 2) << "the day keeps its best";
  EXPECT_EQ(Progress::Streak(today), 3);
  EXPECT_EQ(Progress::Streak({2027, 3, 3}), 0) << "a whole day missed ends it";
  EXPECT_EQ(Progress::LastDays(today, 7), (std::vector<int32_t>{0, 0, 2, 0, 3, 1, 2}));
}

TEST_F(ProgressTest, TheDaysBoardIsKeptForItsDayOnly) {
  DailyBoardFacts facts;
  EXPECT_FALSE(Progress::KeptDailyBoard({2027, 1, 15}, facts));
  Progress::KeepDailyBoard({2027, 1, 15}, {2, 20, 26});
  ASSERT_TRUE(Progress::KeptDailyBoard({2027, 1, 15}, facts));
  EXPECT_EQ(facts.candidate, 2);
  EXPECT_EQ(facts.twoStarShots, 26);
  EXPECT_FALSE(Progress::KeptDailyBoard({2027, 1, 16}, facts));
}

}  // namespace
