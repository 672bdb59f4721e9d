#pragma once
// The game's content: registers its scenes, script commands and dump sections.
#include <string>

#include "levels/LevelLayout.h"
#include "platform/app/CommandLine.h"

namespace bubble {

struct GameSetup {
  std::string firstScene = "MainMenu";
  int exitCode = 0;  // for a failed set-up: 2 when the command line asked for something impossible
};

bool SetUpGame(const eng::Options& options, GameSetup& out, std::string& error);
void ShutDownGame();
// Reads a level image of the board's size; a clear message when it is not one.
bool ReadPlayFile(const std::string& path, LevelLayout& out, std::string& error);
void RegisterScenes();

}  // namespace bubble
