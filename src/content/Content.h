#pragma once
// The game's content: registers its scenes, script commands and dump sections.
#include <functional>
#include <string>

#include "levels/LevelLayout.h"
#include "modes/DailyManager.h"

namespace bubble {

// Where the command line asks the game to start.
struct GameStart {
  int level = 0;  // a built-in level to play; 0: none
  std::string playFile;  // a level image to try
  bool fps = false;  // the frame-time overlay
  std::string versus;  // "LEFT,RIGHT": a versus match between these two; empty: none
  bool headless = false;
  unsigned long long seed = 0;  // the run's seed
  // Makes the daily scene's search for the day's board: the games that judge a candidate are
  // played whole by the layer above the content (src/rating), which the game's start hands in.
  // Empty: the daily scene cannot prepare a board and says so.
  std::function<DailySearch()> dailySearch;
  double cpuSliceMs = -1;  // the computer's share of a frame in milliseconds; below 0: the build's own
};

struct GameSetup {
  std::string firstScene = "MainMenu";
  // The first scene ends the run itself (a headless match between computers): no frame limit.
  bool runsUntilQuit = false;
  int exitCode = 0;  // for a failed set-up: 2 when the command line asked for something impossible
};

bool SetUpGame(const GameStart& options, GameSetup& out, std::string& error);
void ShutDownGame();
// Reads a level image of the board's size; a clear message when it is not one.
bool ReadPlayFile(const std::string& path, LevelLayout& out, std::string& error);
void RegisterScenes();

}  // namespace bubble
