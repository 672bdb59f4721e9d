// The launcher between shots: how long a burst keeps it busy, swapping its two bubbles, and
// the sound and flash of a bank shot.
#include <algorithm>

#include "board/BoardPlayFixture.h"
#include "levels/ColorMappings.h"
#include "levels/LevelLoader.h"
#include "content/ColorTable.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"

using namespace eng;
using namespace bubble;
using boardtest::Level;

TEST(BurstPace, SmallGroupsKeepTheShotsPaceAndLargeOnesFitInHalfASecond) {
  auto total = [](size_t n) {
    int32_t steps = 0;
    for (size_t k = 0; k < n; ++k) {
      const int32_t w = BubbleShooterBase::BurstWait(k, n, 5);
      EXPECT_GE(w, 0) << n << " " << k;
      steps += w;
    }
    return steps;
  };
  for (size_t n = 1; n <= 8; ++n) EXPECT_EQ(total(n), 2 + 5 * static_cast<int32_t>(n - 1)) << n;
  for (size_t n : {9u, 21u, 60u, 96u}) {
    EXPECT_LE(total(n), 25) << n;  // 0.5 s of fixed steps, the first pop as ever after 2
    EXPECT_EQ(BubbleShooterBase::BurstWait(0, n, 5), 2) << n;
  }
}

class BoardBusyLauncherTest : public BoardPlayTest {
 protected:
  bool Fire(float angle) {
    if (!RunUntil([this] { return board->CanShootBubble(); }, 300)) return false;
    board->player->transform().SetRotation(angle);
    board->ShootBubble();
    return true;
  }
};

// A level that opens on a group of 21 with more hanging from it (the 30th of the first set of
// levels); whichever colour comes first, the launcher is ready again within a second of the
// shot settling.
TEST_F(BoardBusyLauncherTest, Level30sOpeningBurstKeepsTheLauncherBusyAtMostOneSecond) {
  const LevelLayout level =
      Level({"44202223", "4242220.", "01242221", "113311..", "111112..", "111114..", "11111444"});
  ASSERT_TRUE(board->CreateLevel(level));
  int32_t bestScore = 0;
  for (int32_t colour : board->GetRemainingColors()) {
    ASSERT_TRUE(board->CreateLevel(level));
    Frames(1);
    board->SetBubbleType(board->playerBubble.get(), colour);
    ASSERT_TRUE(Fire(0));
    ASSERT_TRUE(RunUntil([this] { return board->TotalMovesCount() == 1; }, 300));
    int frames = 0;
    while (!board->CanShootBubble() && !board->IsGameOver() && frames < 600) {
      Frames(1);
      ++frames;
    }
    if (board->GetRemainingColors().empty()) continue;  // cleared: nothing to reload
    EXPECT_LE(frames, 60) << "colour " << colour << " scored " << board->Score();
    bestScore = std::max(bestScore, board->Score());
  }
  EXPECT_GE(bestScore, 21 * 10) << "one colour bursts the big group";
}

TEST_F(BoardBusyLauncherTest, SwapExchangesTheTwoBubblesOnlyWhenTheLauncherStandsReady) {
  ASSERT_TRUE(Load({"01010101", "10101010"}));
  Frames(1);
  board->SetBubbleType(board->playerBubble.get(), 0);
  board->SetBubbleType(board->nextBubble.get(), 1);
  EXPECT_TRUE(board->SwapLauncherBubbles());
  EXPECT_EQ(board->playerBubble->BubbleType(), 1);
  EXPECT_EQ(board->nextBubble->BubbleType(), 0);
  // A shot fired mid-swap leaves from the launcher, not from where the crossing had got to.
  Frames(2);
  board->player->transform().SetRotation(0);
  board->ShootBubble();
  EXPECT_NEAR(board->playerBubble->transform().position().x, board->playerBubbleSpawnPoint->transform().position().x, 0.3f);
  EXPECT_EQ(board->nextBubble->transform().position(), board->nextBubbleSpawnPoint->transform().position());
  // In flight (and through the reload) a swap changes nothing.
  const int32_t flying = board->playerBubble->BubbleType(), next = board->nextBubble->BubbleType();
  EXPECT_FALSE(board->SwapLauncherBubbles());
  EXPECT_EQ(board->playerBubble->BubbleType(), flying);
  EXPECT_EQ(board->nextBubble->BubbleType(), next);
  ASSERT_TRUE(RunUntil([this] { return board->CanShootBubble(); }, 300));
  board->PauseGame(false);
  EXPECT_FALSE(board->SwapLauncherBubbles()) << "not while paused";
}

TEST_F(BoardBusyLauncherTest, ABankShotSoundsOneBounceAndFlashesAtTheWall) {
  ASSERT_TRUE(Load({"0......."}));
  Frames(1);
  const auto& played = Audio::device().played();
  const size_t before = played.size();
  ASSERT_TRUE(Fire(-35));  // to the right wall, back over to the left
  ASSERT_TRUE(RunUntil([this] { return !board->playerBubble->IsMoving; }, 300));
  EXPECT_EQ(std::count(played.begin() + static_cast<long>(before), played.end(), std::string("bounce")), 1);
  ASSERT_TRUE(board->bounceFlash);
  EXPECT_GT(board->bounceFlash->transform().position().x, 2.0f) << "at the right wall";
}
