// The catalogue side of LevelLoader: reading levels, counting, unlocks, scene moves and the
// ready effect. The image conversions are in LevelLoader.cpp.
#include "platform/core/PersistentService.h"
#include "board/BubbleShooterBase.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/ui/Graphic.h"
#include "levels/Prefs.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"
#include "ui/GameUI.h"
#include "ui/PauseUI.h"

namespace bubble {

using namespace eng;

Ref<LevelLoader> LevelLoader::instance;

void LevelLoader::Awake() {
  ClaimServiceInstance(this, instance);
}

void LevelLoader::OnEnable() { Engine::Get().sceneLoaded.Add(this, &LevelLoader::OnSceneLoaded); }
void LevelLoader::OnDisable() { Engine::Get().sceneLoaded.Remove(this, &LevelLoader::OnSceneLoaded); }

std::optional<LevelLayout> LevelLoader::LoadLevel(int32_t levelNumber, bool editorMode) {
  if (editorMode) return LoadEditorLevel(levelNumber);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!Assets().Read(levelsDataPath + "/" + std::to_string(levelNumber), bytes, error)) return std::nullopt;
  Image image;
  if (!DecodePng(bytes, image, error)) return std::nullopt;
  return GetBubbleTypesFromImage(image, ColorMappings());
}

std::string LevelLoader::EditorLevelPath(int32_t levelNumber) const {
  // Without the folder the path would start at the filesystem's root.
  const std::string& folder = Application::persistentDataPath();
  if (folder.empty()) return {};
  return folder + "/CreatedLevels/" + std::to_string(levelNumber) + ".png";
}

// A file that is there but does not decode as an image is a failed read too: it never
// reaches the board as a half-made layout.
std::optional<LevelLayout> LevelLoader::LoadEditorLevel(int32_t levelNumber) {
  std::string error;
  Image image;
  std::optional<LevelLayout> layout;
  const std::string path = EditorLevelPath(levelNumber);
  if (path.empty()) error = "there is no data folder in this run";
  else if (ReadLevelImageFile(path, image, error)) layout = GetBubbleTypesFromImage(image, ColorMappings());
  if (!layout) {
    if (!error.empty()) Log::Info("Editor level " + std::to_string(levelNumber) + ": " + error);
    ReportLoadError();
  }
  return layout;
}

bool LevelLoader::ReadLevelImageFile(const std::string& path, Image& image, std::string& error) {
  ImageLimits limits;
  limits.maxInputBytes = kMaxLevelFileBytes;
  return LoadPngFile(path, image, error, limits);
}

void LevelLoader::ReportLoadError() {
  Log::Error(kLoadErrorMessage);
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup("ERROR", kLoadErrorMessage, "OK", "", [] {
    if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
  }, nullptr, nullptr);
}

int32_t LevelLoader::TotalLevels() {
  if (totalLevels == -1) CalculateTotalLevels();
  return totalLevels;
}

void LevelLoader::CalculateTotalLevels() {
  int32_t n = 0;
  while (LoadLevel(n + 1, false)) ++n;
  totalLevels = n;
}

std::string LevelLoader::InvalidLvlNumberReason(int32_t levelNumber) {
  return IsLevelNumberValid(levelNumber) ? "Level number is valid" : "Level number must be a number greater than 0";
}

bool LevelLoader::IsLevelUnlocked(int32_t levelNumber) const {
  if (Prefs* p = Prefs::Instance()) return p->IsLevelUnlocked(levelNumber);
  return levelNumber == 1;  // nothing stored: only the first level is open
}

std::optional<LevelLayout> LevelLoader::LevelToPlay() {
  if (playFileLayout) return playFileLayout;
  return LoadLevelToStart();
}

void LevelLoader::UnlockNextLevel() {
  // A designer's file is no step of the built-in run: winning it opens nothing.
  if (levelToStart <= 0 || IsPlayingFile()) return;
  if (levelToStart < TotalLevels())
    if (Prefs* p = Prefs::Instance()) p->SetLevelUnlockStatus(levelToStart + 1, true);
}

int32_t LevelLoader::LastUnlockedLvl() {
  const int32_t total = TotalLevels();
  for (int32_t n = 1; n <= total; ++n)
    if (!IsLevelUnlocked(n)) return n - 1;
  return total;
}

void LevelLoader::PlayFile(LevelLayout layout) {
  playFileLayout = std::move(layout);
  Prefs::SetProgressStored(false);
}

void LevelLoader::StopPlayingFile() {
  playFileLayout.reset();
  Prefs::SetProgressStored(true);
}

void LevelLoader::LoadScene(const std::string& name) {
  // Only the puzzle scene plays the file (its restarts and retries); any other scene leaves it.
  if (LevelLoader* l = Instance(); l && name != l->levelBasedSceneName) l->StopPlayingFile();
  Engine::Get().LoadScene(name);
}

void LevelLoader::GoToMainMenu() { LoadScene(mainMenuSceneName); }
void LevelLoader::GoToLevelSelection() { LoadScene(levelSelectionSceneName); }
void LevelLoader::StartSurvivalGame() { LoadScene(survivalSceneName); }
void LevelLoader::GoToLevelEditor() { LoadScene(levelEditorSceneName); }
void LevelLoader::RestartLevel() { LoadScene(levelBasedSceneName); }

void LevelLoader::StartLevelsGame(int32_t levelNumber) {
  StopPlayingFile();
  levelToStart = levelNumber;
  LoadScene(levelBasedSceneName);
}

void LevelLoader::StartNextLevel() {
  if (levelToStart <= 0) return;
  StopPlayingFile();
  if (levelToStart >= TotalLevels()) {
    LoadScene(levelSelectionSceneName);
    return;
  }
  ++levelToStart;
  LoadScene(levelBasedSceneName);
}

void LevelLoader::OnSceneLoaded(const std::string& sceneName) {
  if (sceneName != survivalSceneName && sceneName != levelBasedSceneName) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->SetBGMusic(AudioManager::GAME);
  PlayReadyAnim();
}

void LevelLoader::PlayReadyAnim() { StartTask(ReadyAnimCo()); }

namespace {
UIText* FindTextIn(GameObject* root, const std::string& name) {
  if (root->name == name) return root->GetComponent<UIText>();
  for (GameObject* child : root->transform().children())
    if (UIText* t = FindTextIn(child, name)) return t;
  return nullptr;
}

// The player may open the pause panel during the ready effect: the board then stays paused
// until the panel's resume, instead of starting to run behind the panel.
bool PauseMenuOpen(const BubbleShooterBase* board) {
  const GameUI* hud = board->gameUI.get();
  const PauseUI* pause = hud ? hud->pauseUI.get() : nullptr;
  return pause && pause->ui && pause->ui->activeSelf();
}
}  // namespace

Task LevelLoader::ReadyAnimCo() {
  Ref<BubbleShooterBase> board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  if (board) board->PauseGame(false);
  co_await WaitForSecondsRealtime{0.5};
  if (readyFXPrefab.build) {
    readyFX = Instantiate(readyFXPrefab);
    // A numbered puzzle level shows its title on the banner; a designer's file has none.
    if (GameObject* fx = readyFX.get())
      if (UIText* title = FindTextIn(fx, "LevelNameTxt"))
        title->text = Engine::Get().currentSceneName() == levelBasedSceneName && levelToStart > 0 && !IsPlayingFile()
                          ? LevelNames::Title(levelToStart)
                          : std::string();
    Destroy(readyFX.get(), 5.0f);
  }
  co_await WaitForSecondsRealtime{1.5};
  if (board && !PauseMenuOpen(board.get())) board->ResumeGame(false);
}

}  // namespace bubble
