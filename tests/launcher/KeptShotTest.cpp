// Aiming while the board is busy: a release during a burst is kept and fired the moment the
// launcher is ready, at the aim of the release; a new aim replaces it, a pause drops it.
// Tapping the next bubble, S, Down or the pad's X swap the two launcher bubbles.
#include "support/LauncherFixture.h"

using namespace eng;
using namespace bubble;

class KeptShotTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // A top row of 3s with a pair of 2s hanging in the middle: a 2 shot straight up bursts
    // the pair with it (three pops) and leaves the top row to play on.
    LevelLayout layout = TopRow(3);
    layout[1][3] = layout[1][4] = 2;
    ASSERT_TRUE(board->CreateLevel(layout));
    board->SetBubbleType(board->playerBubble.get(), 2);
    board->SetBubbleType(board->nextBubble.get(), 3);
    Frames(1);
  }
  void Tap(float deg) {
    Touch(InputEvent::Type::TouchDown, ScreenAt(deg));
    Touch(InputEvent::Type::TouchUp, ScreenAt(deg));
  }
  void Key(eng::Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    backend->Inject(e);
    Frames(1);
    e.type = InputEvent::Type::KeyUp;
    backend->Inject(e);
    Frames(1);
  }
  // Fires the opening 2 and runs until it has landed and the pair is bursting.
  void ShootIntoTheBurst() {
    Tap(0);
    for (int k = 0; k < 300 && board->TotalMovesCount() == 0; ++k) Frames(1);
    ASSERT_EQ(board->TotalMovesCount(), 1);
    ASSERT_FALSE(board->CanShootBubble()) << "the pair bursts";
  }
};

TEST_F(KeptShotTest, AReleaseDuringABurstFiresAsSoonAsTheLauncherIsReadyAtTheKeptAim) {
  ShootIntoTheBurst();
  Touch(InputEvent::Type::TouchDown, ScreenAt(25));
  EXPECT_NEAR(launcher->transform().rotation(), 25, 1e-3f) << "aiming while the board is busy";
  ASSERT_FALSE(aim->aimSegments.empty());
  EXPECT_EQ(aim->aimSegments.front()->GetComponent<SpriteRenderer>()->sprite, board->bubbleSprites[3])
      << "the guide shows the bubble that will be ready";
  Touch(InputEvent::Type::TouchUp, ScreenAt(25));
  EXPECT_TRUE(launcher->hasKeptShot);
  EXPECT_EQ(board->TotalMovesCount(), 1);
  // Keys turning the launcher meanwhile would be a new aim; a hovering mouse is not read on a
  // touch screen. Run until the shot goes: it leaves in the frame after the board is ready.
  int readyFrames = 0;
  for (int k = 0; k < 300 && launcher->hasKeptShot; ++k) {
    readyFrames += board->CanShootBubble();
    Frames(1);
  }
  EXPECT_FALSE(launcher->hasKeptShot);
  EXPECT_LE(readyFrames, 1) << "fired right after the reload";
  EXPECT_TRUE(board->playerBubble->IsMoving);
  EXPECT_NEAR(board->playerBubble->transform().rotation(), 25, 1e-3f);
}

TEST_F(KeptShotTest, ANewAimReplacesTheKeptShotAndAPauseDropsIt) {
  ShootIntoTheBurst();
  Tap(25);
  ASSERT_TRUE(launcher->hasKeptShot);
  Touch(InputEvent::Type::TouchDown, ScreenAt(-15));
  EXPECT_FALSE(launcher->hasKeptShot) << "the finger aims again";
  Touch(InputEvent::Type::TouchUp, ScreenAt(-15));
  ASSERT_TRUE(launcher->hasKeptShot);
  EXPECT_NEAR(launcher->keptRotation, -15, 1e-3f);

  board->PauseGame(false);
  Frames(1);
  EXPECT_FALSE(launcher->hasKeptShot);
  board->ResumeGame(false);
  for (int k = 0; k < 300 && !board->CanShootBubble(); ++k) Frames(1);
  Frames(3);
  EXPECT_TRUE(board->CanShootBubble()) << "nothing was fired after the pause";
  EXPECT_EQ(board->TotalMovesCount(), 1);
}

TEST_F(KeptShotTest, TappingTheNextBubbleOrTheSwapKeysSwapAndNeitherAimsNorFires) {
  const Vec2 next = Camera::main()->WorldToScreenPoint(board->nextBubble->transform().position());
  Touch(InputEvent::Type::TouchDown, next);
  Touch(InputEvent::Type::TouchUp, next);
  EXPECT_EQ(board->playerBubble->BubbleType(), 3);
  EXPECT_EQ(board->nextBubble->BubbleType(), 2);
  EXPECT_TRUE(board->CanShootBubble()) << "the tap did not fire";
  for (eng::Key k : {eng::Key::S, eng::Key::Down}) {
    const int32_t ready = board->playerBubble->BubbleType();
    Key(k);
    EXPECT_NE(board->playerBubble->BubbleType(), ready) << Input::KeyName(k);
  }
  ShootIntoTheBurst();  // (the ready one is a 2 again after two more swaps)
  const int32_t nextType = board->nextBubble->BubbleType();
  Key(eng::Key::S);
  EXPECT_EQ(board->nextBubble->BubbleType(), nextType) << "no swap while the board is busy";
}
