#include "content/Content.h"

#include <map>

#include "content/BoardPreviewScene.h"
#include "content/ColorTable.h"
#include "content/DemoScene.h"
#include "content/DumpSections.h"
#include "content/EditorScene.h"
#include "content/MenuScenes.h"
#include "content/PlayScenes.h"
#include "content/VersusScene.h"
#include "versus/VersusCpu.h"
#include "levels/BoardLayout.h"
#include "levels/ColorMappings.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"
#include "services/Prefs.h"
#include "ui/FPSDisplay.h"

namespace bubble {
using namespace eng;

// A designer's level image, checked before the game starts so that a bad file is a clear
// message on the command line rather than an empty board.
bool ReadPlayFile(const std::string& path, LevelLayout& out, std::string& error) {
  Image img;
  if (!LevelLoader::ReadLevelImageFile(path, img, error)) {
    // "cannot read PATH: why" becomes "cannot play PATH: why".
    size_t named = error.find(path + ": ");
    error = "cannot play " + path + ": " + (named == std::string::npos ? error : error.substr(named + path.size() + 2));
    return false;
  }
  std::string why;
  auto layout = LevelLoader::LevelFromImage(img, GameColorMappings()->mappings, true, why);
  if (!layout) {
    error = "cannot play " + path + ": " + why;
    return false;
  }
  out = std::move(*layout);
  return true;
}

void RegisterScenes() {
  Engine& e = Engine::Get();
  e.RegisterScene("MainMenu", BuildMainMenuScene);
  e.RegisterScene("LevelSelection", BuildLevelSelectionScene);
  e.RegisterScene("LevelBased", BuildLevelBasedScene);
  e.RegisterScene("Survival", BuildSurvivalScene);
  e.RegisterScene("Daily", BuildDailyScene);
  e.RegisterScene("LevelEditor", BuildLevelEditorScene);
  e.RegisterScene("Demo", BuildDemoScene);
  e.RegisterScene("Board", BuildBoardPreviewScene);
  e.RegisterScene("Versus", BuildVersusScene);
}

bool SetUpGame(const GameStart& options, GameSetup& out, std::string& error) {
  RegisterScenes();
  RegisterUiDumpSection();
  SetDailySearch(options.dailySearch);
  out.firstScene = "MainMenu";
  if (options.fps) FPSDisplay::SetEnabled(true);
  if (options.level > 0) {
    // A level past the list, or one whose file is damaged, would start a board nothing can
    // be done on.
    std::map<int32_t, std::string> damaged;
    const int32_t total = LevelLoader::CountBuiltInLevels(LevelLoader::kPackagedLevels, GameColorMappings()->mappings,
                                                          &damaged);
    if (options.level > total) {
      error = "there is no level " + std::to_string(options.level) + ": the game has " + std::to_string(total) +
              (total == 1 ? " level" : " levels");
      out.exitCode = 2;
      return false;
    }
    if (auto it = damaged.find(options.level); it != damaged.end()) {
      error = "level " + std::to_string(options.level) + " cannot be played: " + it->second;
      out.exitCode = 2;
      return false;
    }
    SetBoardPreviewLevel(options.level);
    SetStartLevel(options.level);
    out.firstScene = "LevelBased";
  }
  if (!options.playFile.empty()) {
    LevelLayout layout;
    if (!ReadPlayFile(options.playFile, layout, error)) {
      out.exitCode = 2;
      return false;
    }
    // Trying a file is no game of the player's own: while it plays it stores no unlock and no
    // best score (the catalogue's business, until the player leaves it).
    SetPlayFileLayout(std::move(layout));
    out.firstScene = "LevelBased";
  }
  if (!options.versus.empty()) {
    VersusSetup setup;
    const size_t comma = options.versus.find(',');
    if (!ParseVersusSeat(options.versus.substr(0, comma), setup.left) ||
        !ParseVersusSeat(options.versus.substr(comma + 1), setup.right)) {
      error = "option --versus takes LEFT,RIGHT, not '" + options.versus + "'";
      out.exitCode = 2;
      return false;
    }
    setup.seed = options.seed;
    // Two computers in a headless run play the match out and stop.
    setup.quitWhenOver = options.headless && IsCpu(setup.left) && IsCpu(setup.right);
    out.runsUntilQuit = setup.quitWhenOver;
    SetVersusSetup(setup);
    out.firstScene = "Versus";
  }
  if (options.cpuSliceMs >= 0) SetCpuSliceBudget(options.cpuSliceMs / 1000.0);
  return true;
}

void ShutDownGame() { Prefs::SetProgressStored(true); }

}  // namespace bubble
