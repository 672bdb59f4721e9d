#pragma once
// The level loader, the game's list of levels: where levels are kept and how they are read,
// the count of built-in levels, the unlock rules, the level to play, and the moves between
// scenes. A persistent service; when a play scene has loaded it switches to the game music
// and shows the ready effect, while the scene's ReadyHold keeps the board still.
//
// The level image format: one pixel per cell, image row 0 (the top) is board row 0, and a
// pixel's colour names the bubble through the colour table.
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "levels/ColorMappings.h"
#include "levels/LevelLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"
#include "platform/image/Png.h"
#include "platform/render/Texture.h"

namespace bubble {

class LevelLoader : public eng::Component {
 public:
  // Settings of the service's template.
  static constexpr const char* kPackagedLevels = "Data/Levels";
  std::string levelsDataPath = kPackagedLevels;
  std::shared_ptr<const ::bubble::ColorMappings> colorMappingsHolder;
  std::string mainMenuSceneName = "MainMenu";
  std::string levelSelectionSceneName = "LevelSelection";
  std::string survivalSceneName = "Survival";
  std::string versusSceneName = "Versus";
  std::string levelBasedSceneName = "LevelBased";
  std::string levelEditorSceneName = "LevelEditor";
  std::string dailySceneName = "Daily";
  eng::Template readyFXPrefab;
  // Written by the service.
  eng::Ref<eng::GameObject> readyFX;
  int32_t levelToStart = 0;  // 0: none chosen yet
  int32_t totalLevels = -1;  // -1: not counted yet
  int32_t levelsCounted = 0;  // read so far by a count not finished yet
  bool countingAhead = false;  // CountAhead asked; Update reads a few levels a frame
  std::map<int32_t, std::string> damagedLevels;  // counted with totalLevels
  // A designer's level image given on the command line: the puzzle scene plays it in place of
  // level levelToStart, on every restart and retry, until another level is chosen.
  std::optional<LevelLayout> playFileLayout;

  static LevelLoader* Instance() { return instance.get(); }
  static constexpr const char* kLoadErrorMessage = "There was an error while loading the level.";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  const std::vector<ColorToBubbleType>& ColorMappings() const;

  // Built-in level n is the asset levelsDataPath + "/" + n; editor level n is the file
  // CreatedLevels/n.png in the persistent data folder. A missing built-in level is an
  // ordinary answer (none); one that is there but cannot be played (not a level image of the
  // board's size, no bubble in it) is named in the log once and kept in DamagedLevels(); an
  // editor level that can't be read is logged and shown.
  std::optional<LevelLayout> LoadLevel(int32_t levelNumber, bool editorMode);
  std::optional<LevelLayout> LoadLevelToStart() { return LoadLevel(levelToStart, false); }
  // The level the puzzle scene plays: the designer's file while one is being tried, else
  // built-in level levelToStart.
  std::optional<LevelLayout> LevelToPlay();
  bool IsPlayingFile() const { return playFileLayout.has_value(); }
  // Trying a designer's file stores none of its results (no unlock, no best); the moment the
  // player leaves it for the game's own levels or modes, progress counts again.
  void PlayFile(LevelLayout layout);
  void StopPlayingFile();
  // Empty when the run has no data folder: an editor level is never looked for elsewhere.
  std::string EditorLevelPath(int32_t levelNumber) const;
  // Counted once, on first need: built-in levels are numbered 1, 2, 3, ... without gaps. A
  // damaged level counts (it stays in its place, unavailable); the first missing one ends the list.
  int32_t TotalLevels();
  // The packaged levels that are there but cannot be played, with why; filled by the count.
  const std::map<int32_t, std::string>& DamagedLevels() {
    TotalLevels();
    return damagedLevels;
  }
  bool IsLevelDamaged(int32_t levelNumber) { return DamagedLevels().count(levelNumber) != 0; }
  void CalculateTotalLevels();
  // The count (reading every level file, a few ms each on a slow phone) goes on a few levels a
  // frame from now on, so that the level list, which needs it, opens without a long frame.
  void CountAhead() { countingAhead = totalLevels == -1; }
  static constexpr int kLevelsCountedPerFrame = 8;
  static bool IsLevelNumberValid(int32_t levelNumber) { return levelNumber > 0; }
  static std::string InvalidLvlNumberReason(int32_t levelNumber);

  bool IsLevelUnlocked(int32_t levelNumber) const;
  void UnlockNextLevel();
  // The end of the unbroken run of unlocked levels from level 1.
  int32_t LastUnlockedLvl();
  // Every built-in level's IsLevelUnlocked (level n at n - 1) from one read of the store.
  std::vector<bool> UnlockedLevels();
  static int32_t LastUnlockedIn(const std::vector<bool>& unlocked);

  void GoToMainMenu();
  void GoToLevelSelection();
  void StartSurvivalGame();
  void StartVersusGame();  // the match the versus set-up names
  void StartDailyGame();
  void StartLevelsGame(int32_t levelNumber);
  void RestartLevel();
  void StartNextLevel();
  void GoToLevelEditor();

  void PlayReadyAnim();
  // Stops the ready effect that the scene's start began (the daily puzzle plays it once its
  // board is dealt, not over "Preparing today's puzzle...").
  void PostponeReady();
  eng::Task ReadyAnimCo();

  // A layout of image-height rows of image-width codes; a pixel no table row matches exactly
  // is an empty cell (-1). No image gives no layout.
  std::optional<LevelLayout> GetBubbleTypesFromTex(const eng::Texture* tex) const;
  // An RGBA image of the layout; empty cells and codes without a table row are transparent
  // black (0, 0, 0, 0). No rows, or an empty first row, give none.
  std::shared_ptr<eng::Texture> GetTexFromBubbleTypes(const LevelLayout& bubbleTypes) const;

  // The same conversions against a given table.
  static std::optional<LevelLayout> GetBubbleTypesFromTex(const eng::Texture* tex,
                                                          const std::vector<ColorToBubbleType>& table);
  static std::optional<LevelLayout> GetBubbleTypesFromImage(const eng::Image& image,
                                                            const std::vector<ColorToBubbleType>& table);
  static std::shared_ptr<eng::Texture> GetTexFromBubbleTypes(const LevelLayout& bubbleTypes,
                                                             const std::vector<ColorToBubbleType>& table);
  // Sum of the squared channel differences below 1e-5 squared, in single precision, so only
  // an exact 8-bit table colour matches.
  static bool ColorsMatch(const eng::Color& a, eng::Color32 pixel);

  // A level image from a player's or designer's folder: a regular file of at most
  // kMaxLevelFileBytes that decodes as a PNG. A level is a few hundred bytes; the limit
  // leaves room for any editor's extra chunks and keeps hostile files cheap to refuse.
  // An image larger than the board's grid is refused by its header, before it is decoded.
  static constexpr size_t kMaxLevelFileBytes = 1u << 20;
  static eng::ImageLimits LevelImageLimits();
  // Empty when a PNG's header gives the board's grid size (or it is no PNG at all).
  static std::string GridSizeProblem(const std::vector<uint8_t>& bytes);
  static bool ReadLevelImageFile(const std::string& path, eng::Image& image, std::string& error);
  // The layout of a level image of exactly the board's grid; none (and why) otherwise, or
  // when `needBubble` and no pixel is a bubble colour (a photo, a blank canvas).
  static std::optional<LevelLayout> LevelFromImage(const eng::Image& image, const std::vector<ColorToBubbleType>& table,
                                                   bool needBubble, std::string& why);
  // Built-in level n under `folder`: kFound with its layout, kMissing, or kDamaged with why.
  enum class Found { kFound, kMissing, kDamaged };
  static Found ReadBuiltInLevel(const std::string& folder, int32_t levelNumber,
                                const std::vector<ColorToBubbleType>& table, std::optional<LevelLayout>& layout,
                                std::string& why);
  // Counts the built-in levels under `folder` as TotalLevels does, without the service (the
  // command line checks --level before the game starts).
  static int32_t CountBuiltInLevels(const std::string& folder, const std::vector<ColorToBubbleType>& table,
                                    std::map<int32_t, std::string>* damaged = nullptr);

 private:
  void OnSceneLoaded(const std::string& sceneName);
  std::optional<LevelLayout> LoadEditorLevel(int32_t levelNumber);
  void ReportLoadError();
  void NoteDamaged(int32_t levelNumber, const std::string& why);
  // Reads the level after the ones counted; true once the count is complete.
  bool CountNextLevel();
  static void LoadScene(const std::string& name);
  static eng::ServiceInstance<LevelLoader> instance;
  uint64_t readyTask_ = 0;  // the ready effect playing, 0: none
};

}  // namespace bubble
