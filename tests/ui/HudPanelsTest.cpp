/*
 * Drives the in-game HUD and its pause, win and game-over panels with real clicks on a board
 * scene. Build puts up the scene and keeps the board and the HUD, then a test finds widgets by
 * their path in the object tree, clicks them and steps frames so that the panels' clips can play.
 * Pausing stops the global time scale, so the pause tests check Time::timeScale() along with what
 * is visible. The end panels are shown through slots in the game UI that start empty, so a test
 * has to fill a slot before it expects its panel.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/UiTemplates.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "ui/GameOverUISurvival.h"
#include "ui/GameUI.h"
#include "ui/GameWinUILevel.h"
#include "ui/GameWinUISurvival.h"
#include "ui/PauseUI.h"

using namespace eng;
using namespace bubble;

class HudPanelsTest : public UiSceneTest {
 protected:
  // Call this before using board, hud or the widget helpers, since they read what it sets. The
  // empty MainMenu scene gives the Home button and the end of a test round somewhere to go.
  void Build(HudMode mode) {
    Engine::Get().RegisterScene("MainMenu", [] {});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    board = BuildBoardScene();
    hud = BuildGameHud(board, mode);
    Frames(1);
  }
  // The name is relative to the pause window: "ResumeBtn" is looked up as "UI/Window/ResumeBtn".
  GameObject* PauseWidget(const char* name) const {
    return Child(hud.pauseUI->gameObject(), (std::string("UI/Window/") + name).c_str());
  }
  GameObject* HudWidget(const char* name) const { return Child(hud.gameUI->gameObject(), name); }
  BubbleShooterBase* board = nullptr;
  GameHud hud;
};

TEST_F(HudPanelsTest, PauseShowsItsPanelWhileGameTimeStandsStillAndResumeWaitsForTheHideClip) {
  Build(HudMode::Puzzle);
  EXPECT_EQ(hud.gameUI->bubbleShooterBase.get(), board);
  EXPECT_FALSE(hud.pauseUI->ui->activeSelf());

  Click(HudWidget("PauseBtn"));
  EXPECT_TRUE(board->IsGamePaused());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(hud.pauseUI->ui->activeSelf());
  // Two readings ten frames apart, with the time scale at 0 throughout: a clip that ran on game
  // time would leave the window where it was.
  const float y0 = UIScreenRect(Child(hud.pauseUI->gameObject(), "UI/Window")).y;
  Frames(10);
  const float y1 = UIScreenRect(Child(hud.pauseUI->gameObject(), "UI/Window")).y;
  EXPECT_GT(y1, y0 + 100) << "the show clip runs on real time: the window slides in";
  Frames(30);

  Click(PauseWidget("ResumeBtn"));
  // Ten frames fall inside the hide clip and the thirty after it run past its end, so both sides
  // of the delayed resume are seen.
  Frames(10);
  EXPECT_TRUE(board->IsGamePaused()) << "still paused while the hide clip plays";
  EXPECT_TRUE(hud.pauseUI->ui->activeSelf());
  Frames(30);
  EXPECT_FALSE(hud.pauseUI->ui->activeSelf());
  EXPECT_FALSE(board->IsGamePaused());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(HudPanelsTest, HomeFromThePauseLoadsTheMainMenuWithTimeRunning) {
  Build(HudMode::Puzzle);
  Click(HudWidget("PauseBtn"));
  Frames(40);
  Click(PauseWidget("HomeBtn"));
  Frames(1);
  EXPECT_EQ(Engine::Get().currentSceneName(), "MainMenu");
  // The time scale is global and was 0 when Home was pressed; left so, it would carry over and the
  // menu would open with game time stopped.
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(HudPanelsTest, RestartRunsOnlyTheLastInstalledActionAfterTheGameHasResumed) {
  Build(HudMode::Puzzle);
  int first = 0, second = 0;
  // Starts at -1, which is neither paused (0) nor running (1), so an action that never ran cannot
  // pass the check on the scale.
  float scaleSeen = -1;
  hud.gameUI->SetPauseUI([&first] { ++first; });
  hud.gameUI->SetPauseUI([&second, &scaleSeen] {
    ++second;
    scaleSeen = Time::timeScale();
  });
  Click(HudWidget("PauseBtn"));
  Frames(40);
  Click(PauseWidget("RestartBtn"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(scaleSeen, 1) << "the game resumes before the restart runs";
  // Two installs leave one listener: SetPauseUI replaces the earlier restart action. If it added
  // to it, one click would run both.
  EXPECT_EQ(hud.pauseUI->restartBtn->onClick.listenerCount(), 1u);
}

TEST_F(HudPanelsTest, WinAndGameOverPanelsStayHiddenUntilHandedOverAndShown) {
  Build(HudMode::Puzzle);
  // Puzzle mode has to build the level variant of the win panel; the static_cast further down
  // relies on this check.
  ASSERT_NE(dynamic_cast<GameWinUILevel*>(hud.gameWinUI.get()), nullptr);
  EXPECT_FALSE(hud.gameWinUI->ui->activeSelf());
  EXPECT_FALSE(hud.gameOverUI->ui->activeSelf());
  hud.gameUI->ShowGameWinUI();  // empty slot
  hud.gameUI->ShowGameOverUI();
  Frames(1);
  EXPECT_FALSE(hud.gameWinUI->ui->activeSelf());

  hud.gameUI->SetGameWinUI(hud.gameWinUI);
  hud.gameUI->ShowGameWinUI();
  EXPECT_TRUE(hud.gameWinUI->ui->activeSelf());
  EXPECT_EQ(hud.gameWinUI->anim->GetCurrentState().name, "PanelShow");
  int next = 0;
  // The action is installed while the panel is already showing and still has to take effect.
  static_cast<GameWinUILevel*>(hud.gameWinUI.get())->SetNextLvlBtnAction([&next] { ++next; });
  Frames(40);
  Click(Child(hud.gameWinUI->gameObject(), "UI/Window/NextLevelBtn"));
  EXPECT_EQ(next, 1);

  hud.gameWinUI->Hide();
  Frames(40);
  EXPECT_FALSE(hud.gameWinUI->ui->activeSelf()) << "the hide clip's end switches the root off";
}

TEST_F(HudPanelsTest, SurvivalPanelsShowTheScoreAndTheBest) {
  Build(HudMode::Survival);
  auto* win = dynamic_cast<GameWinUISurvival*>(hud.gameWinUI.get());
  auto* over = dynamic_cast<GameOverUISurvival*>(hud.gameOverUI.get());
  ASSERT_NE(win, nullptr);
  ASSERT_NE(over, nullptr);
  over->SetScore(120);
  over->SetBestScore(150);
  win->SetScore(-7);
  EXPECT_EQ(over->scoreTxt->text, "Score: 120");
  EXPECT_EQ(over->bestScoreTxt->text, "Best: 150");
  EXPECT_EQ(win->scoreTxt->text, "Score: -7");
  int retries = 0;
  over->SetRetryBtnAction([&retries] { ++retries; });
  // The two actions add different amounts, so the total tells which ran: 10 is the second alone, 1
  // the first alone, 11 both.
  over->SetRetryBtnAction([&retries] { retries += 10; });
  hud.gameUI->SetGameOverUI(over);
  hud.gameUI->ShowGameOverUI();
  Frames(40);
  Click(Child(over->gameObject(), "UI/Window/RetryBtn"));
  EXPECT_EQ(retries, 10);
}

// The HUD listens to its board: the score's text follows the board's score, and the panel in
// the slot shows when the board says the end of its game has played out.
TEST_F(HudPanelsTest, TheHudFollowsItsBoardsScoreAndShowsTheEndPanelWhenItIsDue) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    Build(HudMode::Puzzle);
    board->SetScore(1250);
    EXPECT_EQ(hud.gameUI->scoreTxt->text, "1250");
    board->EndPanelDue(won);  // an empty slot shows nothing
    EXPECT_FALSE(hud.gameWinUI->IsShown());
    EXPECT_FALSE(hud.gameOverUI->IsShown());
    hud.gameUI->SetGameWinUI(hud.gameWinUI);
    hud.gameUI->SetGameOverUI(hud.gameOverUI);
    // Both slots are filled now, so the flag alone decides which panel opens, and the other must
    // stay hidden.
    board->EndPanelDue(won);
    EXPECT_EQ(hud.gameWinUI->IsShown(), won);
    EXPECT_EQ(hud.gameOverUI->IsShown(), !won);
    hud.gameUI->gameObject()->SetActive(false);  // a HUD switched off hears nothing
    board->SetScore(5);
    // The board's score is 5 by now; the text keeps the last value the HUD heard while it was
    // active.
    EXPECT_EQ(hud.gameUI->scoreTxt->text, "1250");
    // Leaves the first round's scene before the next pass builds a second board and HUD.
    Engine::Get().LoadSceneNow("MainMenu");
  }
}
