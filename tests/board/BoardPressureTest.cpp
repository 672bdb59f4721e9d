/*
 * Checks the ways a board comes under pressure and loses: moving down a row, gaining a row at the
 * top, the losing line, the game-over sequence, the warning shake and edit mode. The lowest active
 * row is the losing line, so numberOfRows decides where it lies: 12 rows put it at row 11, and one
 * move down puts it at row 10. Calls that move rows or check for the end act at once and are read
 * directly; falls, shakes and the timed game-over sequence need frames.
 */
#include <algorithm>
#include <map>

#include "board/BoardPlayFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"

using namespace eng;
using namespace bubble;
using boardtest::Level;

class BoardPressureTest : public BoardPlayTest {
 protected:
  // Matches the whole clip name and counts over the device's whole list, not only since the last
  // call.
  int Played(const std::string& clip) const {
    const auto& p = Audio::device().played();
    return static_cast<int>(std::count(p.begin(), p.end(), clip));
  }
};

TEST_F(BoardPressureTest, MovingDownLowersGridAndTopWallAndEndsTheGameDuringTheShift) {
  // The 2 sits in row 10 of 12, one above the losing line, so a single move down is enough to
  // lose.
  ASSERT_TRUE(Load({"01......", "........", "........", "........", "........", "........", "........",
                    "........", "........", "........", "...2...."}));
  const float firstY = board->firstBubblePosition.y;
  const float topY = board->topBoundary->transform().position().y;
  const float cellY = board->GetBubbleAt(10, 3)->transform().position().y;
  board->ShiftBubblesDown();
  EXPECT_EQ(board->numberOfRows, kBoardRows - 1);
  EXPECT_FLOAT_EQ(board->firstBubblePosition.y, firstY - board->rowHeight);
  EXPECT_FLOAT_EQ(board->topBoundary->transform().position().y, topY - board->rowHeight);
  // The cell keeps its index (10, 3); only its place in the world sinks by a row.
  EXPECT_NEAR(board->GetBubbleAt(10, 3)->transform().position().y, cellY - board->rowHeight, 1e-4f);
  // Row 10 is now the losing line: the game ended inside the shift.
  EXPECT_EQ(log.seen, std::vector<std::string>{"GameOver"});
  EXPECT_TRUE(board->IsGameOver());
  EXPECT_EQ(Played("shift_down"), 1);
}

TEST_F(BoardPressureTest, ABoardOfOneActiveRowIsNotMovedDown) {
  ASSERT_TRUE(Load({"01......"}));
  // One row is the least a board can play with: another move down would leave no active row.
  board->numberOfRows = 1;
  const float firstY = board->firstBubblePosition.y;
  board->ShiftBubblesDown();
  EXPECT_EQ(board->numberOfRows, 1);
  EXPECT_FLOAT_EQ(board->firstBubblePosition.y, firstY);
  EXPECT_TRUE(Log::Contains("only one active row", true));
}

TEST_F(BoardPressureTest, AddingARowCopiesEveryRowOneDownWhereTheRowAboveSat) {
  ASSERT_TRUE(Load({"01234...", "5.......", "..3....."}));
  std::map<std::pair<int, int>, Vec2> before;
  for (int i = 0; i < kBoardRows; ++i)
    for (int j = 0; j < kBoardColumns; ++j) before[{i, j}] = board->GetBubbleAt(i, j)->transform().position();
  board->AddBubblesAtTop();
  EXPECT_EQ(board->rowOffset, 1);
  const LevelLayout after = board->GetBubbleTypes();
  const LevelLayout expectedBelow = Level({"........", "01234...", "5.......", "..3....."});
  for (int i = 1; i < kBoardRows; ++i) EXPECT_EQ(after[i], expectedBelow[i]) << "row " << i;
  for (int32_t c : after[0]) EXPECT_TRUE(c >= 0 && c <= 5) << c;  // every colour was still on the board
  for (int i = 1; i < kBoardRows; ++i)
    for (int j = 0; j < kBoardColumns; ++j) {
      const Vec2 p = board->GetBubbleAt(i, j)->transform().position();
      const Vec2 above = before[{i - 1, j}], same = before[{i, j}];
      // Flipping rowOffset swaps which rows are shifted by half a bubble. Row 1 becomes unshifted
      // as row 0 was, so each copied bubble has the same x as in the row it came from, while its
      // height is that of its new row.
      EXPECT_NEAR(p.x, above.x, 1e-4f);
      EXPECT_NEAR(p.y, same.y, 1e-4f);
    }
  // The second row flips the offset back to 0. The lowest bubble has only reached row 4 by then,
  // far from the losing line, so no event follows.
  board->AddBubblesAtTop();
  EXPECT_EQ(board->rowOffset, 0);
  EXPECT_EQ(Played("shift_down"), 2);
  EXPECT_TRUE(log.seen.empty());
}

TEST_F(BoardPressureTest, RowZeroOnlyTakesColoursLeftAfterTheCopy) {
  ASSERT_TRUE(Load({"4444....", "........", "........", "........", "........", "........", "........",
                    "........", "........", "........", "3......."}));
  // Colour 3 sits on the second-lowest row: it is copied onto the losing line and ends the game.
  board->AddBubblesAtTop();
  // Only 4 and 3 are on the board, so row 0 can hold no other colour; the 3 still counts because
  // its copy in row 11 is there when row 0 is drawn.
  const LevelLayout after = board->GetBubbleTypes();
  for (int32_t c : after[0]) EXPECT_TRUE(c == 3 || c == 4) << c;
  EXPECT_EQ(log.seen, std::vector<std::string>{"GameOver"});
}

TEST_F(BoardPressureTest, AnEmptyBoardGainsNoRow) {
  ASSERT_TRUE(Load({}));
  board->AddBubblesAtTop();
  // There is no colour to draw for a new row, so neither the parity nor a cell may change.
  EXPECT_EQ(board->rowOffset, 0);
  EXPECT_EQ(board->GetBubbleTypes(), Level({}));
  EXPECT_TRUE(Log::Contains("empty board", true));
}

TEST_F(BoardPressureTest, GameOverTimelineStopsMusicThenDropsGameOverBubblesThenShowsThePanel) {
  GameObject* o = GameObject::Create("AudioManager");
  auto* music = o->AddComponent<AudioSource>();
  music->playOnAwake = false;
  auto* audio = o->AddComponent<AudioManager>();
  audio->musicSource = music;
  audio->bgMusicGame = LoadAudioClip("sounds/music_game");
  audio->gameOverSound = LoadAudioClip("sounds/game_over");
  Frames(1);
  audio->SetBGMusic(AudioManager::GAME);
  Frames(2);
  ASSERT_TRUE(music->isPlaying());
  ASSERT_TRUE(Load({"01......", "........", "........", "........", "........", "........", "........",
                    "........", "........", "........", "........", "2......."}));
  // Taken before the check, so that the times below are measured from the end of the game.
  const double t0 = Time::time();
  EXPECT_TRUE(board->CheckForGameOver());
  EXPECT_EQ(log.seen, std::vector<std::string>{"GameOver"});
  Frames(1);
  EXPECT_FALSE(music->isPlaying());
  // 0.95 s and 1.05 s bracket the one-second wait: neither sound nor fall before it, both after
  // it.
  RunUntil([&] { return Time::time() - t0 >= 0.95; });
  EXPECT_EQ(Played("game_over"), 0);
  EXPECT_FALSE(board->GetBubbleAt(0, 0)->IsDropping());
  RunUntil([&] { return Time::time() - t0 >= 1.05; });
  EXPECT_EQ(Played("game_over"), 1);
  for (auto [i, j] : {std::pair{0, 0}, {0, 1}, {11, 0}}) {
    const Bubble* b = board->GetBubbleAt(i, j);
    EXPECT_TRUE(b->IsDropping());
    EXPECT_EQ(b->GetBubbleRenderer()->sprite, board->gameOverBubbleSprite);
    EXPECT_EQ(b->GetBubbleRenderer()->sortingLayerName, "Foreground");
  }
  Frames(120);
  EXPECT_EQ(board->GetBubbleTypes(), Level({}));  // every bubble has fallen off
}

TEST_F(BoardPressureTest, EveryCheckThatFindsTheLosingLineTakenEndsTheGameAgain) {
  ASSERT_TRUE(Load({"01......"}));
  EXPECT_FALSE(board->CheckForGameOver());
  ASSERT_TRUE(Load({"01......", "........", "........", "........", "........", "........", "........",
                    "........", "........", "........", "........", ".......3"}));
  EXPECT_TRUE(board->CheckForGameOver());
  // The first result does not block the second: each call returns true and raises the event again.
  EXPECT_TRUE(board->CheckForGameOver());
  EXPECT_EQ(log.Count("GameOver"), 2);
  Frames(70);
  EXPECT_TRUE(board->GetBubbleAt(0, 0)->IsDropping());
  // The second sequence finds its bubbles falling already: they land once, they do not
  // hang between two targets.
  Frames(120);
  EXPECT_EQ(board->GetBubbleTypes(), Level({}));
}

TEST_F(BoardPressureTest, DropAllBubblesKeepsTheirSprites) {
  ASSERT_TRUE(Load({"01......"}));
  // Kept before the drop, to tell this fall from the game-over one, which swaps the sprite.
  const SpritePtr own = board->GetBubbleAt(0, 1)->GetBubbleRenderer()->sprite;
  board->DropAllBubbles();
  EXPECT_TRUE(board->GetBubbleAt(0, 1)->IsDropping());
  EXPECT_EQ(board->GetBubbleAt(0, 1)->GetBubbleRenderer()->sprite, own);
  Frames(120);
  EXPECT_EQ(board->GetBubbleTypes(), Level({}));
  EXPECT_EQ(board->GetBubbleAt(0, 1)->GetBubbleRenderer()->sortingLayerName, "Bubbles");
}

TEST_F(BoardPressureTest, TheWarningShakeMovesTheHolderWhileTheConditionHolds) {
  ASSERT_TRUE(Load({"01......"}));
  GameObject* holder = board->bubblesHolder.get();
  const Vec2 home = holder->transform().position();
  bool shaking = true;
  // The condition reads the local flag by reference, so clearing the flag is what ends the shake,
  // and the flag must outlive it.
  board->ShakeBubblesUntil([&shaking] { return shaking; });
  float furthest = 0;
  for (int f = 0; f < 30; ++f) {
    Frames(1);
    furthest = std::max(furthest, Vec2::Distance(holder->transform().position(), home));
  }
  EXPECT_GT(furthest, 0.0f);
  EXPECT_LE(furthest, 0.03f + 1e-5f);
  shaking = false;
  Frames(5);
  EXPECT_EQ(holder->transform().position(), home);
}

TEST_F(BoardPressureTest, BubblesPlacedDuringTheShakeSitExactlyOnTheirCellsOnceItEnds) {
  ASSERT_TRUE(Load({"01234501", "1.......", "2......."}));
  bool shaking = true;
  board->ShakeBubblesUntil([&shaking] { return shaking; });
  Frames(3);
  ASSERT_NE(board->bubblesHolder->transform().position(), Vec2{});  // mid-shake
  // What moves bubbles while the board shakes: a move down (every cell is placed again), a
  // fall that ends back on its cell, and a new level.
  board->ShiftBubblesDown();
  board->DropBubble(board->GetBubbleAt(2, 0));
  Frames(60);
  ASSERT_FALSE(board->GetBubbleAt(2, 0)->IsDropping());
  shaking = false;
  Frames(5);
  auto expectOnCells = [this](const char* after) {
    // Loops over the active rows only, since GetBubbleAt gives null below them, and compares
    // exactly: an offset of the holder caught in a bubble's place would show.
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j)
        EXPECT_EQ(board->GetBubbleAt(i, j)->transform().position(), board->GetBubblePosition(i, j))
            << after << ": row " << i << " column " << j;
  };
  expectOnCells("a move down and a fall");

  shaking = true;
  board->ShakeBubblesUntil([&shaking] { return shaking; });
  Frames(3);
  // The level is loaded in mid-shake and also brings back the row lost to the move down, so all 12
  // rows are compared.
  ASSERT_TRUE(Load({"01......"}));
  shaking = false;
  Frames(5);
  expectOnCells("a new level");
}

TEST_F(BoardPressureTest, EditModeHidesTheLauncherAndLeavingItDealsFreshColours) {
  ASSERT_TRUE(Load({"44......"}));
  board->SetEditMode(true);
  EXPECT_TRUE(board->editMode);
  EXPECT_FALSE(board->player->activeSelf());
  EXPECT_FALSE(board->playerBubble->gameObject()->activeSelf());
  EXPECT_FALSE(board->nextBubble->gameObject()->activeSelf());
  board->SetEditMode(false);
  EXPECT_TRUE(board->player->activeSelf());
  // 4 is the only colour on the board, so both fresh draws must give it.
  EXPECT_EQ(board->playerBubble->BubbleType(), 4);
  EXPECT_EQ(board->nextBubble->BubbleType(), 4);
  EXPECT_TRUE(board->playerBubble->gameObject()->activeSelf());
  EXPECT_TRUE(board->nextBubble->gameObject()->activeSelf());
}

TEST_F(BoardPressureTest, AGameOverOnACraftedBoardClearsTheRowThatLeftAndTheLostShot) {
  // Column 0 full from the top to the losing line: a shot into it is lost, and the rules
  // answer the miss by moving the board down, which ends the game.
  ASSERT_TRUE(Load(std::vector<std::string>(kBoardRows, "1.2.....")));
  board->MoveMade.Add(this, std::function<void(MoveType)>([this](MoveType m) {
    if (m == MoveType::UNSUCCESSFUL) board->ShiftBubblesDown();
  }));
  // Cell (0,0) is taken, so the shot has nowhere to go. The miss, the move down and the end of the
  // game all happen inside this call, before any frame runs.
  Place(0, 0, 5);
  ASSERT_TRUE(board->IsGameOver());
  ASSERT_EQ(board->numberOfRows, kBoardRows - 1);
  Frames(180);  // the game-over falls are over
  // Every cell the grid was built with, the row below the active range included, is empty,
  // and the lost shot is nowhere to be seen.
  for (const auto& row : board->Bubbles())
    for (const Ref<Bubble>& b : row) EXPECT_EQ(b->BubbleType(), -1) << "row " << b->IndexI << " column " << b->IndexJ;
  EXPECT_EQ(board->playerBubble->BubbleType(), -1);
}
