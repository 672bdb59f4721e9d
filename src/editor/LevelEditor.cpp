#include "editor/LevelEditor.h"

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"

namespace bubble {

using namespace eng;

namespace {

void HidePopup() {
  if (PopupManager* popups = PopupManager::Instance()) popups->HidePopup();
}

std::string LevelText(int32_t n) { return "Level #" + std::to_string(n); }

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------

void LevelEditor::Awake() {
  availableBubbles.clear();
  if (GameObject* c = canvas.get()) c->SetActive(true);
}

void LevelEditor::OnEnable() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || subscribedTo) return;
  board->MoveMade.Add(this, &LevelEditor::OnMoveMade);
  board->BubblesFinished.Add(this, &LevelEditor::OnBubblesFinished);
  board->GameOver.Add(this, &LevelEditor::OnGameOver);
  subscribedTo = board;
}

void LevelEditor::OnDisable() {
  if (BubbleShooterBase* board = subscribedTo.get()) {
    board->MoveMade.Remove(this, &LevelEditor::OnMoveMade);
    board->BubblesFinished.Remove(this, &LevelEditor::OnBubblesFinished);
    board->GameOver.Remove(this, &LevelEditor::OnGameOver);
  }
  subscribedTo = {};
}

void LevelEditor::Start() {
  // An editor given its board after it was enabled subscribes now.
  OnEnable();
  if (BubbleShooterSettingsManager* settings = BubbleShooterSettingsManager::Instance())
    shiftBubblesDownAfterMoves = settings->PuzzleSettings().ShiftBubblesAfter();
  else
    Log::Error("LevelEditor: no game settings; test play never moves the board down.");
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) {
    Log::Error("LevelEditor: the editor scene needs its board.");
    return;
  }
  board->SetEditMode(true);
  CreateAvailableBubbles();
  // Said before the designer builds anything that could not be kept.
  CheckLevelFolder("saved", true);
}

// ---- palette --------------------------------------------------------------------------------

void LevelEditor::CreateAvailableBubbles() {
  availableBubbles.clear();
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || !board->player) return;
  const float w = board->bubbleWidth, h = board->bubbleHeight;
  Vec2 at = board->player->transform().position() + Vec2{-3.3f * w, h};
  const int32_t colours = static_cast<int32_t>(board->bubbleSprites.size());
  for (int32_t k = 0; k < colours; ++k) {
    GameObject* o = Instantiate(board->bubblePrefab, at);
    Bubble* b = o->GetComponent<Bubble>();
    if (b) board->SetBubbleType(b, k);
    // Colours after the sixth start a second row 1.3 bubbles lower.
    if (k < 5) at.x += 1.3f * w;
    else at = board->player->transform().position() + Vec2{-3.3f * w, h - 1.3f * h};
    if (b) availableBubbles.emplace_back(b);
  }
}

void LevelEditor::ShowAvailableBubbles() {
  for (const Ref<Bubble>& b : availableBubbles)
    if (b) b->gameObject()->SetActive(true);
}

void LevelEditor::HideAvailableBubbles() {
  for (const Ref<Bubble>& b : availableBubbles)
    if (b) b->gameObject()->SetActive(false);
}

bool LevelEditor::IsPaletteBubble(const Bubble* bubble) const {
  for (const Ref<Bubble>& b : availableBubbles)
    if (b.get() == bubble) return true;
  return false;
}

// ---- drag and drop --------------------------------------------------------------------------

// Empty cells are switched off, so they are never hit.
bool LevelEditor::Hits(const Bubble* bubble, Vec2 p) {
  if (!bubble || !bubble->gameObject()->activeInHierarchy()) return false;
  const SpriteRenderer* r = bubble->GetBubbleRenderer();
  if (!r) return false;
  const Bounds bounds = r->bounds();
  const Vec2 lo = bounds.min(), hi = bounds.max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// A dialog (also one playing its hide clip) sits over the board: the pointer is the
// dialog's, and a press, drag, drop or right click there must not edit what it is about.
bool LevelEditor::PopupOpen() {
  const PopupManager* popups = PopupManager::Instance();
  return popups && popups->popup && !popups->popup->destroyed();
}

void LevelEditor::CancelDrag() {
  if (Bubble* s = selectedBubble.get()) s->transform().SetPosition(selectedBubbleStartPos);
  selectedBubble = {};
}

void LevelEditor::Update() {
  if (testMode) return;
  BubbleShooterBase* board = bubbleShooterBase.get();
  const Camera* cam = Camera::main();
  if (!board || !cam) return;
  if (PopupOpen()) {
    CancelDrag();
    return;
  }
  const Vec2 p = cam->ScreenToWorldPoint(Input::mousePosition());
  if (Input::GetMouseButtonDown(0)) PickUp(p);
  if (Input::GetMouseButtonUp(0) && selectedBubble) Drop();
  if (Bubble* s = selectedBubble.get()) s->transform().SetPosition(p);
  if (Input::GetMouseButtonUp(1)) RemoveAt(p);
}

void LevelEditor::PickUp(Vec2 p) {
  for (const Ref<Bubble>& b : availableBubbles) {
    if (Hits(b.get(), p)) {
      selectedBubble = b;
      selectedBubbleStartPos = b->transform().position();
      break;
    }
  }
  // A grid hit wins over a palette hit, and a lower row's bubble over an upper one's.
  BubbleShooterBase* board = bubbleShooterBase.get();
  for (int32_t i = 0; i < board->numberOfRows; ++i) {
    for (int32_t j = 0; j < board->numberOfColumns; ++j) {
      Bubble* b = board->GetBubbleAt(i, j);
      if (Hits(b, p)) {
        selectedBubble = Ref<Bubble>(b);
        selectedBubbleStartPos = b->transform().position();
        break;
      }
    }
  }
}

void LevelEditor::Drop() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  Bubble* selected = selectedBubble.get();
  const Vec2 at = selected->transform().position();
  const Index2D index = board->GetBubbleIndex(at);
  // The grid's lookup mirrors a point above row 0 into the rows below it; a drop above the
  // top wall is outside the grid, not a few rows down. The bottom active row is the losing
  // line: nothing may be placed there either.
  const bool aboveGrid = at.y > board->firstBubblePosition.y + board->rowHeight * 0.5f;
  // A drop carries a colour; it never empties the target.
  if (!aboveGrid && index.i != board->numberOfRows - 1 && selected->BubbleType() >= 0) {
    Bubble* target = board->GetBubbleAt(index.i, index.j);
    if (target && target != selected) {
      board->SetBubbleType(target, selected->BubbleType());
      if (!IsPaletteBubble(selected)) board->SetBubbleType(selected, -1);
    }
  }
  CancelDrag();
}

void LevelEditor::RemoveAt(Vec2 p) {
  BubbleShooterBase* board = bubbleShooterBase.get();
  for (int32_t i = 0; i < board->numberOfRows; ++i)
    for (int32_t j = 0; j < board->numberOfColumns; ++j)
      // The bubble being dragged sits under the pointer too; it is in the designer's hand.
      if (Bubble* b = board->GetBubbleAt(i, j); b != selectedBubble.get() && Hits(b, p)) {
        board->SetBubbleType(b, -1);
        return;
      }
}

// ---- test play answers ----------------------------------------------------------------------

void LevelEditor::OnMoveMade(MoveType moveType) {
  if (moveType != MoveType::UNSUCCESSFUL) return;
  BubbleShooterBase* board = bubbleShooterBase.get();
  ++unsuccessfulMovesCounter;
  if (unsuccessfulMovesCounter == shiftBubblesDownAfterMoves - 1 && board) {
    Ref<LevelEditor> self(this);
    board->ShakeBubblesUntil([self] { return self && self->unsuccessfulMovesCounter != 0; });
  }
  if (unsuccessfulMovesCounter == shiftBubblesDownAfterMoves) {
    if (board) board->ShiftBubblesDown();
    unsuccessfulMovesCounter = 0;
  }
}

void LevelEditor::OnBubblesFinished() {
  Log::Info("Bubbles finished");
  if (const BubbleShooterBase* board = bubbleShooterBase.get())
    EndTestGame("Level cleared in " + ShotsText(board->TotalMovesCount()) + ".", kClearedOutcomeDelay);
}

void LevelEditor::OnGameOver() {
  Log::Info("Game Over");
  if (const BubbleShooterBase* board = bubbleShooterBase.get())
    EndTestGame("Game over after " + ShotsText(board->TotalMovesCount()) + ".", kGameOverOutcomeDelay);
}

std::string LevelEditor::ShotsText(int32_t shots) { return std::to_string(shots) + (shots == 1 ? " shot" : " shots"); }

// The board's own win or game-over sequence plays first (the last bursts, the sound, the
// falls); then the designer reads the outcome and has the layout back, as after Stop Test.
void LevelEditor::EndTestGame(const std::string& outcome, float delay) {
  if (!testMode || outcomeTask != 0) return;  // a repeated game-over check changes nothing
  testGameEnded = true;
  outcomeTask = StartTask(TestOutcomeCo(outcome, delay));
}

Task LevelEditor::TestOutcomeCo(std::string outcome, float delay) {
  co_await WaitForSeconds{delay};
  outcomeTask = 0;
  StopTestMode();
  ShowInfo(outcome);
}

// ---- reports --------------------------------------------------------------------------------

void LevelEditor::ShowError(const std::string& msg) {
  Log::Error(msg);
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup("ERROR", msg, "OK", "", HidePopup, nullptr, nullptr);
}

void LevelEditor::ShowInfo(const std::string& msg) {
  Log::Info(msg);
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup("INFO", msg, "OK", "", HidePopup, nullptr, nullptr);
}

// ---- level operations -----------------------------------------------------------------------

// Checked before a level file is looked for, written or deleted: without a usable data folder
// the path would start at the filesystem's root, or every write would fail.
std::string LevelEditor::LevelFolderProblem(bool forWriting) {
  const std::string& folder = Application::persistentDataPath();
  if (folder.empty()) return "there is no data folder";
  if (!files::DirectoryExists(folder)) return "the data folder " + folder + " is missing";
  if (forWriting && !files::IsWritableDirectory(folder)) return "the data folder " + folder + " is not writable";
  return {};
}

bool LevelEditor::CheckLevelFolder(const char* done, bool forWriting) {
  const std::string problem = LevelFolderProblem(forWriting);
  if (problem.empty()) return true;
  ShowError(std::string("Levels cannot be ") + done + " in this run: " + problem + ".");
  return false;
}

bool LevelEditor::GridBuilt() const {
  const BubbleShooterBase* board = bubbleShooterBase.get();
  return board && !board->Bubbles().empty();
}

bool LevelEditor::BoardIsEmpty() const {
  const BubbleShooterBase* board = bubbleShooterBase.get();
  return board->GetNumberOfBubblesOfType(-1) == board->numberOfRows * board->numberOfColumns;
}

std::string LevelEditor::LayoutProblem(const std::string& action) {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!GridBuilt() || BoardIsEmpty()) return "Add some bubbles, then try to " + action + ".";
  // Removal marks left by an earlier test play would hide a bubble's link to row 0.
  board->ResetRemoved();
  if (!board->FindFloatingClusters().empty()) return "Invalid level structure: Some bubbles are floating in the air!";
  // Checked cell by cell rather than through the game-over check, which would also run the
  // game-over sequence on the editor's board.
  for (int32_t j = 0; j < board->numberOfColumns; ++j)
    if (const Bubble* b = board->GetBubbleAt(board->numberOfRows - 1, j); b && b->BubbleType() >= 0)
      return "Invalid level structure: There are bubbles below the allowed area.";
  return {};
}

bool LevelEditor::LoadLevel() {
  if (!GridBuilt()) {
    Log::Info("Play the scene, then try to load.");
    return false;
  }
  if (testMode) {
    ShowError("Can't load level while in Test mode.");
    return false;
  }
  if (!LevelLoader::IsLevelNumberValid(levelNumber)) {
    ShowError(LevelLoader::InvalidLvlNumberReason(levelNumber));
    return false;
  }
  if (!CheckLevelFolder("loaded", false)) return false;
  LevelLoader* loader = LevelLoader::Instance();
  const std::optional<LevelLayout> layout = loader ? loader->LoadLevel(levelNumber, true) : std::nullopt;
  if (!layout) {
    ShowError(LevelText(levelNumber) + " not found.");
    return false;
  }
  return bubbleShooterBase->CreateLevel(*layout);
}

void LevelEditor::SaveLevel() {
  if (!GridBuilt()) {
    Log::Info("Play the scene, add some bubbles, then try to save.");
    return;
  }
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (testMode) return ShowError("Can't save level while in Test mode.");
  if (const std::string problem = LayoutProblem("save"); !problem.empty()) return ShowError(problem);
  if (!LevelLoader::IsLevelNumberValid(levelNumber)) return ShowError(LevelLoader::InvalidLvlNumberReason(levelNumber));
  if (!CheckLevelFolder("saved", true)) return;

  LevelLoader* loader = LevelLoader::Instance();
  if (!loader) {
    Log::Error("LevelEditor: no level catalogue to save with.");
    return ShowError(kSaveErrorMessage);
  }
  // The layout, folder and name are fixed now: bubbles moved while the overwrite question is
  // open do not change what "YES" writes. Only a positive decimal number reaches the path.
  const std::shared_ptr<Texture> tex = loader->GetTexFromBubbleTypes(board->GetBubbleTypes());
  const std::string path = loader->EditorLevelPath(levelNumber);
  const std::string folder = files::ParentPath(path) + "/";
  const std::string fileName = std::to_string(levelNumber) + ".png";
  std::vector<uint8_t> png;
  std::string error;
  if (!tex || !EncodePng(tex->image(), png, error)) {
    if (!error.empty()) Log::Error("LevelEditor: " + error);
    return ShowError(kSaveErrorMessage);
  }
  if (!files::DirectoryExists(folder) && !files::CreateDirectory(folder, error, "levels folder")) {
    Log::Error("LevelEditor: " + error);
    return ShowError(kSaveErrorMessage);
  }
  if (files::FileExists(folder + fileName)) {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) {
      Log::Error("LevelEditor: no dialog to confirm overwriting " + folder + fileName + "; nothing written.");
      return;
    }
    Ref<LevelEditor> self(this);
    popups->ShowPopup(
        "OVERWRITE LEVEL?", LevelText(levelNumber) + " already exists. Do you want to overwrite it?", "YES", "NO",
        [self, folder, fileName, png] {
          if (self) self->WriteLevelFile(folder, fileName, png);
          else HidePopup();
        },
        HidePopup, nullptr);
    return;
  }
  WriteLevelFile(folder, fileName, png);
}

bool LevelEditor::WriteLevelFile(const std::string& folder, const std::string& fileName,
                                 const std::vector<uint8_t>& png) {
  std::string error;
  // The write is atomic: a failure leaves an older file whole.
  if (!files::WriteAllBytes(folder + fileName, png, error)) {
    Log::Error("LevelEditor: " + error);
    ShowError(kSaveErrorMessage);
    return false;
  }
  // The number is read back from the name so that a confirmation answered after the field
  // changed still reports the level it wrote.
  ShowInfo("Level #" + fileName.substr(0, fileName.size() - 4) + " has been saved at: " + folder + fileName);
  LevelSaved();
  return true;
}

bool LevelEditor::TestLevel() {
  if (!GridBuilt()) {
    Log::Info("Play the scene, load a level, then try to test.");
    return false;
  }
  if (testMode) {
    ShowError("Stop Test mode. Then test again.");
    return false;
  }
  if (BoardIsEmpty()) {
    ShowError("Nothing to test!");
    return false;
  }
  BubbleShooterBase* board = bubbleShooterBase.get();
  LevelLoader* loader = LevelLoader::Instance();
  if (!loader) {
    Log::Error("LevelEditor: no level catalogue to keep the layout with.");
    return false;
  }
  currentLevelTex = loader->GetTexFromBubbleTypes(board->GetBubbleTypes());
  // The layout as it stands becomes the level, so that a board built by hand fires at once
  // (the launcher only fires on a board whose level has been created).
  board->CreateLevel(board->GetBubbleTypes());
  testMode = true;
  unsuccessfulMovesCounter = 0;
  board->SetEditMode(false);
  HideAvailableBubbles();
  return true;
}

bool LevelEditor::StopTestMode() {
  if (!GridBuilt()) {
    Log::Info("Play the scene first.");
    return false;
  }
  if (!testMode) return false;
  BubbleShooterBase* board = bubbleShooterBase.get();
  testMode = false;
  if (outcomeTask != 0) StopTask(outcomeTask);
  outcomeTask = 0;
  board->SetEditMode(true);
  // A test game that ended stopped the music; editing goes on with it.
  if (testGameEnded)
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBGMusic(AudioManager::MENU);
  testGameEnded = false;
  ShowAvailableBubbles();
  unsuccessfulMovesCounter = 0;
  LevelLoader* loader = LevelLoader::Instance();
  const std::optional<LevelLayout> layout = loader ? loader->GetBubbleTypesFromTex(currentLevelTex.get()) : std::nullopt;
  if (layout) board->CreateLevel(*layout);
  else Log::Error("LevelEditor: the layout from before test play is gone.");
  return true;
}

void LevelEditor::ClearAllBubbles() {
  if (!GridBuilt()) {
    Log::Info("Play the scene first.");
    return;
  }
  BubbleShooterBase* board = bubbleShooterBase.get();
  for (int32_t i = 0; i < board->numberOfRows; ++i)
    for (int32_t j = 0; j < board->numberOfColumns; ++j) board->SetBubbleType(board->GetBubbleAt(i, j), -1);
}

void LevelEditor::DeleteLevel() {
  if (!GridBuilt()) {
    Log::Info("Play the scene, then try to delete.");
    return;
  }
  if (testMode) return ShowError("Can't delete level while in Test mode.");
  if (!LevelLoader::IsLevelNumberValid(levelNumber)) return ShowError(LevelLoader::InvalidLvlNumberReason(levelNumber));
  if (!CheckLevelFolder("deleted", true)) return;
  LevelLoader* loader = LevelLoader::Instance();
  if (!loader || !loader->LoadLevel(levelNumber, true)) return ShowError(LevelText(levelNumber) + " not found.");
  const std::string path = loader->EditorLevelPath(levelNumber);
  PopupManager* popups = PopupManager::Instance();
  if (!popups) {
    Log::Error("LevelEditor: no dialog to confirm deleting " + path + "; nothing deleted.");
    return;
  }
  Ref<LevelEditor> self(this);
  const int32_t n = levelNumber;
  popups->ShowPopup(
      "DELETE LEVEL?", "Are you sure you want to delete " + LevelText(n) + "?", "YES", "NO",
      [self, path, n] {
        std::string error;
        if (!files::DeleteFile(path, error)) {
          Log::Error("LevelEditor: " + error);
          ShowError(kDeleteErrorMessage);
          return;
        }
        ShowInfo(LevelText(n) + " has been deleted.");
        if (self) self->LevelDeleted();
      },
      HidePopup, nullptr);
}

}  // namespace bubble
