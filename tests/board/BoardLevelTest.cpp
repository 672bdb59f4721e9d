/*
 * Exercises a board built by BuildBoardScene, mainly how CreateLevel checks a layout, fills the
 * grid and resets the state of play. SetUp builds the scene anew for each test, so the shared
 * board pointer carries no changes from one to the next. Levels are grids of colour codes with -1
 * for an empty cell, and results are read back from the board, its bubbles, the log or the dump.
 * Reloads, delays and music need game time, so those tests step frames between a call and its
 * check.
 */
#include "board/BubbleShooterBase.h"

#include "content/BoardTemplates.h"
#include "levels/BoardLayout.h"
#include "platform/app/Dump.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "support/EngineFixture.h"
#include "ui/GameUI.h"

using namespace eng;
using namespace bubble;

namespace {

// The layout has exactly the board's shape, so a test can spoil one row and know that nothing else
// is wrong with it.
LevelLayout Filled(int code) {
  return LevelLayout(kBoardRows, std::vector<int32_t>(kBoardColumns, code));
}

struct PauseLog {
  std::vector<bool> seen;
  void OnGamePaused(bool p) { seen.push_back(p); }
};

}  // namespace

class BoardLevelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    board = BuildBoardScene();
  }
  BubbleShooterBase* board = nullptr;
};

TEST_F(BoardLevelTest, WrongShapesAreRefusedWithTheMessageAndChangeNothing) {
  // The accepted level holds one 2 and is otherwise empty, while the refused ones are full of 1,
  // so even a single cell written before the refusal would show.
  LevelLayout good = Filled(-1);
  good[0][0] = 2;
  ASSERT_TRUE(board->CreateLevel(good));
  LevelLayout tooMany = Filled(1);
  tooMany.push_back(std::vector<int32_t>(kBoardColumns, 1));
  LevelLayout tooFew = Filled(1);
  tooFew.pop_back();
  LevelLayout narrow = Filled(1);
  narrow[0].pop_back();
  LevelLayout ragged = Filled(1);
  ragged[5].resize(2);  // a short row further down must not be read past its end
  for (const LevelLayout* bad : {&tooMany, &tooFew, &narrow, &ragged}) {
    // Cleared on each pass, or the message for the previous layout would satisfy the check for
    // this one.
    Log::Clear();
    EXPECT_FALSE(board->CreateLevel(*bad));
    EXPECT_TRUE(Log::Contains("INVALID LEVEL DATA PROVIDED.", true));
    EXPECT_EQ(board->GetBubbleTypes(), good);
  }
  Log::Clear();
  EXPECT_FALSE(board->CreateLevel(nullptr));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(BoardLevelTest, CreatingALevelRestoresTheSetUpBoard) {
  GameObject* top = board->topBoundary.get();
  const float topY = top->transform().position().y, firstY = board->firstBubblePosition.y;
  // As if the board had moved down one row and gained a top row.
  board->numberOfRows -= 1;
  board->firstBubblePosition.y -= board->rowHeight;
  top->transform().SetPosition({top->transform().position().x, topY - board->rowHeight});
  board->rowOffset = 1;
  Engine::Get().BeginBuild();  // the HUD wakes with its board set, as in a scene
  auto* hud = GameObject::Create("HUD")->AddComponent<GameUI>();
  hud->scoreTxt = GameObject::Create("Score")->AddComponent<UIText>();
  hud->bubbleShooterBase = board;
  Engine::Get().EndBuild();
  // A score other than 0 is shown first, so the later 0 proves that the reset reached the HUD.
  board->SetScore(70);
  EXPECT_EQ(hud->scoreTxt->text, "70");
  ASSERT_TRUE(board->CreateLevel(Filled(3)));
  EXPECT_EQ(hud->scoreTxt->text, "0");
  EXPECT_EQ(board->numberOfRows, kBoardRows);
  EXPECT_FLOAT_EQ(board->firstBubblePosition.y, firstY);
  EXPECT_FLOAT_EQ(top->transform().position().y, topY);
  EXPECT_EQ(board->rowOffset, 0);
  EXPECT_EQ(board->Score(), 0);
  EXPECT_EQ(board->TotalMovesCount(), 0);
  EXPECT_TRUE(board->CanShootBubble());
  EXPECT_FALSE(board->IsGameOver());
  // The last row lay outside the shortened board, so this cell shows that the refill covers the
  // restored rows at their restored positions.
  Bubble* last = board->GetBubbleAt(kBoardRows - 1, 0);
  EXPECT_EQ(last->transform().position(), board->GetBubblePosition(kBoardRows - 1, 0));
  EXPECT_TRUE(last->gameObject()->activeSelf());
  EXPECT_EQ(last->GetBubbleRenderer()->sprite, board->bubbleSprites[3]);
}

TEST_F(BoardLevelTest, LauncherColoursComeFromTheBoard) {
  LevelLayout one = Filled(-1);
  one[4][2] = 5;
  // The launcher's colours are drawn at random, so one round proves little; with 5 as the sole
  // colour, all twenty must give 5.
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(board->CreateLevel(one));
    EXPECT_EQ(board->playerBubble->BubbleType(), 5);
    EXPECT_EQ(board->nextBubble->BubbleType(), 5);
    EXPECT_EQ(board->PlayerBubbleSprite(), board->bubbleSprites[5]);
  }
  LevelLayout mixed = Filled(-1);
  // Colours are listed by first appearance, without repeats or the empty code: 4, 1, 0, 2. Seven
  // of the eight cells are filled, hence the total less 7 for the empty count.
  mixed[0] = {4, 4, 1, -1, 1, 0, 4, 2};
  board->CreateLevel(mixed);
  EXPECT_EQ(board->GetRemainingColors(), (std::vector<int32_t>{4, 1, 0, 2}));
  EXPECT_EQ(board->GetNumberOfBubblesOfType(4), 3);
  EXPECT_EQ(board->GetNumberOfBubblesOfType(-1), board->TotalBubbles() - 7);
}

TEST_F(BoardLevelTest, EditModeFillsTheGridButLeavesTheLauncherAlone) {
  // Neither 1 nor 2 occurs in the level of 4s, so a launcher refilled from the board would be
  // noticed.
  board->playerBubble->SetBubbleType(1, nullptr);
  board->nextBubble->SetBubbleType(2, nullptr);
  board->editMode = true;
  ASSERT_TRUE(board->CreateLevel(Filled(4)));
  EXPECT_EQ(board->playerBubble->BubbleType(), 1);
  EXPECT_EQ(board->nextBubble->BubbleType(), 2);
  EXPECT_EQ(board->GetNumberOfBubblesOfType(4), board->TotalBubbles());
}

TEST_F(BoardLevelTest, EmptyBoardGetsNoReloadAndCodesBeyondTheSpritesKeepTheOldSprite) {
  ASSERT_TRUE(board->CreateLevel(Filled(-1)));
  EXPECT_EQ(board->GetNumberOfBubblesOfType(-1), board->TotalBubbles());
  // With the launcher emptied too, there is no colour to hand on and none to draw, so no reload
  // task may be left running.
  board->playerBubble->SetBubbleType(-1, nullptr);
  board->nextBubble->SetBubbleType(-1, nullptr);
  board->SetNextBubbles(false);
  Frames(60);
  EXPECT_EQ(board->RunningTaskCount(), 0u);
  EXPECT_FALSE(board->playerBubble->gameObject()->activeSelf());
  EXPECT_EQ(board->PlayerBubbleSprite(), nullptr);

  Bubble* cell = board->GetBubbleAt(0, 0);
  board->SetBubbleType(cell, 2);
  // The number of sprites is the first code past the end of the list.
  board->SetBubbleType(cell, static_cast<int32_t>(board->bubbleSprites.size()));
  EXPECT_TRUE(cell->gameObject()->activeSelf());
  EXPECT_EQ(cell->GetBubbleRenderer()->sprite, board->bubbleSprites[2]);
}

TEST_F(BoardLevelTest, ReloadMovesTheNextColourIntoTheLauncherAndDrawsANewOne) {
  LevelLayout two = Filled(-1);
  two[0][0] = 1;
  two[0][1] = 3;
  ASSERT_TRUE(board->CreateLevel(two));
  board->nextBubble->SetBubbleType(0, nullptr);  // a colour no longer on the board
  // The hand-over happens within the call, while the next bubble stays at -1 until the reload has
  // played out over the following frames.
  board->SetNextBubbles(false);
  EXPECT_EQ(board->playerBubble->BubbleType(), 0);  // the waiting colour is still handed on
  EXPECT_EQ(board->nextBubble->BubbleType(), -1);
  Frames(120);
  EXPECT_EQ(board->playerBubble->transform().position(), board->playerBubbleSpawnPoint->transform().position());
  EXPECT_EQ(board->nextBubble->transform().position(), board->nextBubbleSpawnPoint->transform().position());
  int next = board->nextBubble->BubbleType();
  EXPECT_TRUE(next == 1 || next == 3) << next;
  EXPECT_TRUE(board->CanShootBubble());
}

TEST_F(BoardLevelTest, DelayedActionWaitsInGameTimeOnly) {
  int ran = 0;
  // At 60 frames a second, the paused frames last twice the delay. After the resume, 20 frames
  // make about 0.33 s, short of 0.5, and 40 make about 0.67 s, past it.
  board->StartTask(board->DelayedActionCo(0.5f, [&] { ++ran; }));
  board->PauseGame(false);
  Frames(60);
  EXPECT_EQ(ran, 0);
  board->ResumeGame(false);
  Frames(20);
  EXPECT_EQ(ran, 0);
  Frames(20);
  EXPECT_EQ(ran, 1);
}

TEST_F(BoardLevelTest, PauseRaisesEveryTimeAndSubscribersAddedTwiceRunTwice) {
  PauseLog log;
  board->GamePaused.Add(&log, &PauseLog::OnGamePaused);
  board->GamePaused.Add(&log, &PauseLog::OnGamePaused);
  board->PauseGame(false);
  board->PauseGame(false);
  EXPECT_TRUE(board->IsGamePaused());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // Takes off one of the two equal subscriptions. Two pauses reached both, giving true four times;
  // the resume reaches the one left, giving a single false.
  board->GamePaused.Remove(&log, &PauseLog::OnGamePaused);
  board->ResumeGame(true);  // no audio service in this scene: only the board resumes
  EXPECT_FALSE(board->IsGamePaused());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(log.seen, (std::vector<bool>{true, true, true, true, false}));
  board->MoveMade(MoveType::SUCCESSFUL);  // no subscribers: nothing happens
  board->BubblesFinished();
}

TEST_F(BoardLevelTest, DumpShowsTheBoard) {
  // A single bubble of colour 2 also fixes the launcher's random colours, so the dump can be
  // compared with exact text.
  LevelLayout l = Filled(-1);
  l[0][0] = 2;
  board->CreateLevel(l);
  std::string d = Dump::Build();
  for (const char* key : {"\"board\":", "\"numberOfRows\":12", "\"numberOfColumns\":8", "\"rowOffset\":0",
                          "\"cells\":[[2,-1,-1,-1,-1,-1,-1,-1],", "\"score\":0", "\"isGameOver\":false",
                          "\"canShootBubble\":true", "\"totalMoves\":0", "\"playerBubble\":2", "\"nextBubble\":2",
                          "\"firstBubblePosition\":[", "\"walls\":["})
    EXPECT_NE(d.find(key), std::string::npos) << key << "\n" << d;
}

TEST_F(BoardLevelTest, PauseWithMusicHoldsTheTrackAndResumeContinuesIt) {
  GameObject* o = GameObject::Create("AudioManager");
  auto* music = o->AddComponent<AudioSource>();
  music->playOnAwake = false;
  auto* audio = o->AddComponent<AudioManager>();
  audio->musicSource = music;
  audio->bgMusicGame = LoadAudioClip("sounds/music_game");
  Frames(1);
  audio->SetBGMusic(AudioManager::GAME);
  Frames(20);
  board->PauseGame(false);  // the ready effect: music plays on
  Frames(5);
  EXPECT_TRUE(music->isPlaying());
  board->PauseGame(true);
  float at = music->time();
  Frames(20);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->time(), at);
  board->ResumeGame(true);
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  // One frame adds about 0.017 s. Had the position run on through the 20 held frames, it would be
  // about 0.33 s ahead and break the bound.
  EXPECT_LT(music->time(), at + 0.05f);
}
