#include "board/BoardMath.h"
#include "board/BoardPlayFixture.h"

using namespace eng;
using namespace bubble;
using boardtest::Level;

class BoardFlightTest : public BoardPlayTest {
 protected:
  // Fires the launcher bubble at the given launcher angle (degrees, 0 straight up).
  void Fire(float angle) {
    board->player->transform().SetRotation(angle);
    board->ShootBubble();
  }
  bool Flying() const { return board->playerBubble->IsMoving; }
  bool Land() {
    return RunUntil([this] { return !Flying(); }, 240);
  }
};

TEST_F(BoardFlightTest, CirclesMeetWhenTheirCentresAreAtMostTheRadiiApart) {
  EXPECT_TRUE(BoardMath::DoCirclesIntersect(0, 0, 0.25f, 0.5f, 0, 0.25f));  // touching
  EXPECT_FALSE(BoardMath::DoCirclesIntersect(0, 0, 0.25f, 0.5f, 0.01f, 0.25f));
  EXPECT_TRUE(BoardMath::DoCirclesIntersect(1, 1, 0.5f, 1, 1, 0.5f));
}

TEST_F(BoardFlightTest, AShotThatReachesTheTopWallLandsInRowZeroInTheNearestColumn) {
  ASSERT_TRUE(Load({"1......."}));
  const int colour = board->playerBubble->BubbleType();
  Fire(0);
  EXPECT_FALSE(board->CanShootBubble());
  ASSERT_TRUE(Land());
  // Straight up from x = 0: column 4 of row 0 is 0.155 away, column 3 0.465.
  EXPECT_EQ(Type(0, 4), colour);
  EXPECT_EQ(board->TotalMovesCount(), 1);
  EXPECT_EQ(log.seen, std::vector<std::string>{"UNSUCCESSFUL"});
  EXPECT_EQ(board->playerBubble->transform().rotation(), 0.0f);  // reloaded upright
}

TEST_F(BoardFlightTest, AGrazeAtExactlyOneBubbleWidthStopsTheShotAndSlightlyMoreDoesNot) {
  // Widths and positions that floats hold exactly, so "exactly" means exactly.
  board->bubbleWidth = 0.5f;
  board->firstBubblePosition = {-2.0f, 3.5f};  // x only: creating a level puts y back
  ASSERT_TRUE(Load({}));
  const Vec2 cell = board->GetBubblePosition(2, 0);
  board->PauseGame(false);  // the flight tests where it stands and does not move
  Frames(1);                // from the next frame on, game time stands still
  for (auto [dx, stops] : {std::pair{0.5f, true}, {0.51f, false}}) {
    SCOPED_TRACE(dx);
    ASSERT_TRUE(Load({"........", "........", "1......."}));
    board->playerBubbleAnim->Stop();  // the first case's reload clip, frozen by the pause
    board->SetBubbleType(board->playerBubble.get(), 1);
    board->playerBubble->transform().SetPosition({cell.x + dx, cell.y});
    Fire(0);
    EXPECT_EQ(Flying(), !stops);
  }
  // Still paused: the shot that did not stop keeps its place frame after frame.
  Frames(30);
  EXPECT_TRUE(Flying());
  EXPECT_EQ(board->playerBubble->transform().position(), (Vec2{cell.x + 0.51f, cell.y}));
}

TEST_F(BoardFlightTest, APausedFlightHoldsAndASecondShotDuringItChangesNothing) {
  ASSERT_TRUE(Load({"1......."}));
  Fire(20);
  Frames(5);
  board->PauseGame(false);
  Frames(1);
  const Vec2 at = board->playerBubble->transform().position();
  const float heading = board->playerBubble->transform().rotation();
  Frames(30);
  EXPECT_EQ(board->playerBubble->transform().position(), at);
  Fire(-40);  // ignored: the shot is in flight
  Frames(1);
  EXPECT_EQ(board->playerBubble->transform().position(), at);
  EXPECT_EQ(board->playerBubble->transform().rotation(), heading);
  board->ResumeGame(false);
  ASSERT_TRUE(Land());
  EXPECT_EQ(board->TotalMovesCount(), 1);
  EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(BoardFlightTest, AShotBouncesOffASideWallAndComesBackMirrored) {
  ASSERT_TRUE(Load({"1......."}));
  Fire(30);  // to the left
  bool bounced = false;
  ASSERT_TRUE(RunUntil([&] {
    bounced = bounced || board->playerBubble->transform().rotation() < -1.0f;
    EXPECT_GE(board->playerBubble->transform().position().x, -2.325f - 1e-4f);
    return !Flying();
  }));
  EXPECT_TRUE(bounced);
}

TEST_F(BoardFlightTest, ALongFrameStillStopsAtTheFirstBubbleOnTheWay) {
  // One bubble far down the grid in the shot's path; a frame of a third of a second carries
  // the shot 5.3 units, from below that bubble to above it, in a single step.
  std::vector<std::string> rows(9, "........");
  rows[8] = "....1...";
  ASSERT_TRUE(Load(rows));
  const int colour = board->playerBubble->BubbleType();
  Time::SetTimeScale(20);
  Frames(1);
  ASSERT_NEAR(Time::deltaTime() * board->bubbleMoveSpeed, 5.33f, 0.01f);
  Fire(0);
  EXPECT_FALSE(Flying());  // stopped within the first step
  Time::SetTimeScale(1);
  EXPECT_EQ(Type(9, 3), colour);  // right under the bubble it met
  for (int j = 0; j < kBoardColumns; ++j) EXPECT_EQ(Type(0, j), -1);
}

TEST_F(BoardFlightTest, SnappingFindsAFreeCellDownTheColumnOrLosesTheShot) {
  ASSERT_TRUE(Load({"1.......", "2......."}));
  Place(0, 0, 5);
  EXPECT_EQ(Type(2, 0), 5);
  EXPECT_EQ(board->TotalMovesCount(), 1);

  const LevelLayout full = Level(std::vector<std::string>(kBoardRows, "3.2....."));
  ASSERT_TRUE(board->CreateLevel(full));
  log.seen.clear();
  Place(0, 0, 5);
  EXPECT_EQ(board->GetBubbleTypes(), full);
  EXPECT_EQ(log.seen, std::vector<std::string>{"UNSUCCESSFUL"});  // lost; no game-over check either
  EXPECT_EQ(board->TotalMovesCount(), 0);
  EXPECT_EQ(board->UnsuccessfulMovesCount(), 1);
  EXPECT_FALSE(board->IsGameOver());
}

TEST_F(BoardFlightTest, AShotOnTheLosingLineEndsTheGameWithoutAMove) {
  ASSERT_TRUE(Load({"01......"}));
  Place(kBoardRows - 1, 3, 1);
  EXPECT_EQ(log.seen, std::vector<std::string>{"GameOver"});
  EXPECT_EQ(board->TotalMovesCount(), 1);
  EXPECT_EQ(board->UnsuccessfulMovesCount(), 0);
  Frames(30);
  EXPECT_EQ(board->playerBubble->BubbleType(), -1);  // no reload after the game has ended
}

TEST_F(BoardFlightTest, AGroupOfThreeIsASuccessfulMoveAndTwoIsNot) {
  struct Case {
    std::vector<std::string> level;
    int j;
    const char* move;
    int unsuccessful;
  } cases[] = {{{"00.1...."}, 2, "SUCCESSFUL", 0}, {{"0..1...."}, 1, "UNSUCCESSFUL", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    ASSERT_TRUE(Load(c.level));
    log.seen.clear();
    Place(0, c.j, 0);
    EXPECT_EQ(log.seen, std::vector<std::string>{c.move});
    EXPECT_EQ(board->UnsuccessfulMovesCount(), c.unsuccessful);
    Settle();
  }
}
