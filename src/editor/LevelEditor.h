#pragma once
// The level editor: the board in edit mode, a palette of one bubble per colour to drag onto
// the grid, moving and removing grid bubbles, test play, and the whole-level operations
// (load, validate and save, delete, clear) on the numbered editor level files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/MoveType.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace bubble {

class Bubble;
class BubbleShooterBase;

class LevelEditor : public eng::Component {
 public:
  using LevelSavedDelegate = std::function<void()>;
  using LevelDeletedDelegate = std::function<void()>;

  // Set with the scene.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<eng::GameObject> canvas;
  std::string levelSavePath = "Game/Resources/Data/Levels";

 private:
  int32_t levelNumber = 1;

 public:
  // Written by the editor.
  std::vector<eng::Ref<Bubble>> availableBubbles;
  eng::Ref<Bubble> selectedBubble;
  eng::Vec2 selectedBubbleStartPos;

 private:
  bool testMode = false;
  std::shared_ptr<eng::Texture> currentLevelTex;

 public:
  int32_t shiftBubblesDownAfterMoves = 0;
  int32_t unsuccessfulMovesCounter = 0;

  eng::Event<> LevelSaved;
  eng::Event<> LevelDeleted;

  static constexpr const char* kSaveErrorMessage = "There was an error while saving the level.";
  static constexpr const char* kDeleteErrorMessage = "There was an error while deleting the level.";

  int32_t LevelNumber() const { return levelNumber; }
  void SetLevelNumber(int32_t value) { levelNumber = value; }
  const std::string& LevelSavePath() const { return levelSavePath; }
  bool IsTestMode() const { return testMode; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The palette.
  void CreateAvailableBubbles();
  void ShowAvailableBubbles();
  void HideAvailableBubbles();

  // Answers to the board in test play.
  void OnMoveMade(MoveType moveType);
  void OnBubblesFinished();
  void OnGameOver();

  // Whole-level operations; every refusal is logged and shown in the dialog.
  bool LoadLevel();
  void SaveLevel();
  bool TestLevel();
  bool StopTestMode();
  void ClearAllBubbles();
  void DeleteLevel();
  // Why the layout cannot be kept or rated (action: "save", "rate"), or empty when it is a
  // level: not empty, nothing floating, nothing below the allowed area.
  std::string LayoutProblem(const std::string& action);

 private:
  bool GridBuilt() const;
  bool BoardIsEmpty() const;
  bool IsPaletteBubble(const Bubble* bubble) const;
  static bool Hits(const Bubble* bubble, eng::Vec2 p);
  void PickUp(eng::Vec2 p);
  void Drop();
  void RemoveAt(eng::Vec2 p);
  // Puts the dragged bubble back where it was picked up and ends the drag.
  void CancelDrag();
  static bool PopupOpen();
  // Writes the already encoded level and reports the outcome; false after a failed write.
  bool WriteLevelFile(const std::string& folder, const std::string& fileName, const std::vector<uint8_t>& png);
  // Why the data folder cannot hold editor levels in this run, or empty when it can.
  static std::string LevelFolderProblem(bool forWriting);
  // Reports "Levels cannot be <done> in this run: ..." when there is a problem.
  static bool CheckLevelFolder(const char* done, bool forWriting);
  static void ShowError(const std::string& msg);
  static void ShowInfo(const std::string& msg);
  // "1 shot", "7 shots".
  static std::string ShotsText(int32_t shots);
  void EndTestGame(const std::string& outcome, float delay);
  eng::Task TestOutcomeCo(std::string outcome, float delay);

  // A play scene shows its win panel 0.5 s after the board is cleared and its game-over panel
  // 2 s after the game ends; the editor's outcome comes a little after the win sound.
  static constexpr float kClearedOutcomeDelay = 1.0f;
  static constexpr float kGameOverOutcomeDelay = 2.0f;

  eng::Ref<BubbleShooterBase> subscribedTo;
  uint64_t outcomeTask = 0;    // the pending outcome of a test game that ended
  bool testGameEnded = false;  // this test game was won or lost (the board stopped the music)
};

}  // namespace bubble
