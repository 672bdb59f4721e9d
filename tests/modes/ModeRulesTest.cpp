// The rules both modes share, run in each: the count of moves, the warning shake, the board's
// step on a miss, and what the end panels' and the pause panel's buttons replay.
#include <ostream>
#include <string>
#include <tuple>

#include "ModeFixture.h"

using namespace eng;
using namespace bubble;

namespace {
// Per move: '.' nothing happens, 's' the board shakes, 'M' the board moved (down one row in
// the puzzle, a new row in at the top in survival) and the shake has stopped.
struct MoveCase {
  // The moves between two steps of the board; zero and negative values are legal cases and act
  // like 1.
  int32_t n;
  const char* moves;
  // Holds one letter for each letter of moves: the test indexes both with the same k, so a shorter
  // string would be read past its end.
  const char* expected;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << "N " << c.n << " moves " << c.moves; }
}  // namespace

class ModeMoves : public ModeSceneTest, public ::testing::WithParamInterface<std::tuple<Mode, MoveCase>> {};

// Keeps its own row count and offset, changes them only where the case expects 'M', and compares
// them with the board after each move.
TEST_P(ModeMoves, ShakeOneMoveBeforeAndMoveTheBoardOnlyOnAMiss) {
  const auto [mode, c] = GetParam();
  StartMode(mode, c.n);
  EXPECT_EQ(rules->movesCounter, 0);
  int32_t rows = board->numberOfRows;
  int32_t offset = board->rowOffset;
  for (size_t k = 0; c.moves[k]; ++k) {
    SCOPED_TRACE(std::string(ModeName(mode)) + ", N " + std::to_string(c.n) + ", after move " + std::to_string(k + 1));
    const LevelLayout before = board->GetBubbleTypes();
    Move(c.moves[k]);
    const bool moved = c.expected[k] == 'M';
    if (mode == Mode::Puzzle) {
      // A puzzle step shows as one row fewer in numberOfRows, while rowOffset stays 0.
      if (moved) --rows;
      EXPECT_EQ(board->numberOfRows, rows);
    } else if (moved) {
      // A new top row flips the offset between 0 and 1 and pushes the old row 0 down to index 1.
      offset = 1 - offset;
      EXPECT_EQ(board->GetBubbleTypes()[1], before[0]);
    } else {
      EXPECT_EQ(board->GetBubbleTypes(), before);
    }
    EXPECT_EQ(board->rowOffset, mode == Mode::Puzzle ? 0 : offset);
    EXPECT_EQ(Shaking(), c.expected[k] == 's');
  }
  EXPECT_FALSE(board->IsGameOver());
}

// Hits count as moves too, but only a miss moves the board and restarts the count. With N 5 and
// UUUUSUUUUU, move 4 starts the warning, the hit at move 5 keeps it going, the miss at move 6
// moves the board, and move 10, the fourth since then, warns again. With N at 1 or below there is
// no warning: a hit does nothing and each miss moves the board.
INSTANTIATE_TEST_SUITE_P(Counts, ModeMoves,
                         ::testing::Combine(::testing::Values(Mode::Puzzle, Mode::Survival),
                                            ::testing::Values(MoveCase{5, "UUUUU", "...sM"},
                                                              MoveCase{5, "SSSSSSU", "...sssM"},
                                                              MoveCase{5, "UUUUSUUUUU", "...ssM...s"},
                                                              MoveCase{4, "UUUSSU", "..sssM"},
                                                              MoveCase{2, "USUU", "ssMs"},
                                                              MoveCase{1, "SUSU", ".M.M"},
                                                              MoveCase{0, "SUU", ".MM"},
                                                              MoveCase{-3, "USU", "M.M"})));

// What restart, retry and the pause panel's restart load: the same puzzle level, or a new
// survival game.
class ModeReplay : public ModeSceneTest, public ::testing::WithParamInterface<Mode> {};

// Plays three games, left by the win panel, the game-over panel and the pause panel. Level 2 is
// used because StartMode defaults to 1, so a replay that fell back to the first level would show
// in levelToStart.
TEST_P(ModeReplay, RestartRetryAndPauseRestartReplayTheMode) {
  const Mode mode = GetParam();
  const std::string scene = mode == Mode::Puzzle ? "LevelBased" : "Survival";
  StartMode(mode, 6, 2);
  board->BubblesFinished();
  // The HUD has no end panel of its own in this scene; the rules hand it theirs when the game
  // ends.
  EXPECT_EQ(hud->gameWinUI.get(), win);
  EXPECT_EQ(win->restartBtn->onClick.listenerCount(), 1u);
  EXPECT_EQ(SceneAfterClick(win->restartBtn.get()), scene);

  StartMode(mode, 6, 2);
  board->GameOver();
  EXPECT_EQ(hud->gameOverUI.get(), over);
  EXPECT_EQ(SceneAfterClick(over->retryBtn.get()), scene);

  StartMode(mode, 6, 2);
  // The restart listener is installed by pausing, not by starting the scene, and it still works
  // after the game resumes.
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 0u);
  board->ResumeGame(false);  // resuming installs nothing
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 0u);
  board->PauseGame(false);
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 1u);
  board->ResumeGame(false);
  EXPECT_EQ(SceneAfterClick(pause->restartBtn.get()), scene);
  EXPECT_EQ(loader->levelToStart, 2);
}

// With N 1 a single miss is enough to move the board, so an unchanged layout shows that the
// disabled rules did not react. The same miss after reactivation shows that they listen again.
TEST_P(ModeReplay, DisabledRulesNoLongerHearTheBoard) {
  StartMode(GetParam(), 1);
  const LevelLayout start = board->GetBubbleTypes();
  rules->gameObject()->SetActive(false);
  Move('U');
  EXPECT_EQ(board->GetBubbleTypes(), start);
  EXPECT_EQ(rules->movesCounter, 0);
  board->BubblesFinished();
  EXPECT_EQ(hud->gameWinUI.get(), nullptr);
  rules->gameObject()->SetActive(true);
  Move('U');
  EXPECT_NE(board->GetBubbleTypes(), start);
}

// Each mode loses the panel for the end it is about to reach: the puzzle is won, survival is lost.
// The reference is cleared after the start, so the rules have to check it when the game ends.
TEST_P(ModeReplay, AnEndWithoutItsPanelIsNamedInTheLog) {
  const Mode mode = GetParam();
  StartMode(mode, 6);
  Log::Clear();
  if (mode == Mode::Puzzle) puzzleRules->gameWinUI = {};
  else survivalRules->gameOverUI = {};
  if (mode == Mode::Puzzle) board->BubblesFinished();
  else board->GameOver();
  EXPECT_TRUE(Log::Contains(mode == Mode::Puzzle ? "LevelManager: the puzzle scene needs its board and its win panel."
                                                 : "SurvivalLevelManager: the survival scene needs its board and its "
                                                   "game-over panel.",
                            true));
  EXPECT_EQ(hud->gameWinUI.get(), nullptr);
  EXPECT_EQ(hud->gameOverUI.get(), nullptr);
}

// Names the tests after the mode instead of by index.
INSTANTIATE_TEST_SUITE_P(Modes, ModeReplay, ::testing::Values(Mode::Puzzle, Mode::Survival),
                         [](const auto& info) { return std::string(ModeName(info.param)); });
