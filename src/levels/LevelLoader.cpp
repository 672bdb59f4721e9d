// LevelLoader: reading levels, counting, unlocks, scene moves and the ready effect (the
// scene's ReadyHold keeps the game still meanwhile). The image conversions are in
// LevelImage.cpp.
#include <algorithm>

#include "levelgen/DailyDate.h"
#include "levels/BoardLayout.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "levels/ReadyHold.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentService.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "platform/ui/Graphic.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

ServiceInstance<LevelLoader> LevelLoader::instance;

void LevelLoader::Awake() {
  ClaimServiceInstance(this, instance);
}

void LevelLoader::OnEnable() { engine().sceneLoaded.Add(this, &LevelLoader::OnSceneLoaded); }
void LevelLoader::OnDisable() { engine().sceneLoaded.Remove(this, &LevelLoader::OnSceneLoaded); }

std::optional<LevelLayout> LevelLoader::LoadLevel(int32_t levelNumber, bool editorMode) {
  if (editorMode) return LoadEditorLevel(levelNumber);
  std::optional<LevelLayout> layout;
  std::string why;
  if (ReadBuiltInLevel(levelsDataPath, levelNumber, ColorMappings(), layout, why) == Found::kDamaged)
    NoteDamaged(levelNumber, why);
  return layout;
}

void LevelLoader::NoteDamaged(int32_t levelNumber, const std::string& why) {
  if (damagedLevels.emplace(levelNumber, why).second)
    Log::Error("Level " + std::to_string(levelNumber) + " (" + levelsDataPath + "/" + std::to_string(levelNumber) +
               ") cannot be played: " + why + "; the level selection shows it as unavailable");
}

LevelLoader::Found LevelLoader::ReadBuiltInLevel(const std::string& folder, int32_t levelNumber,
                                                 const std::vector<ColorToBubbleType>& table,
                                                 std::optional<LevelLayout>& layout, std::string& why) {
  layout.reset();
  const std::string name = folder + "/" + std::to_string(levelNumber);
  // Level files are PNGs: asked for by their full name first, the count of every level costs
  // one look-up each (a look-up is costly in the browser's file system) instead of several.
  std::string full;
  if (levelNumber <= 0 || (!Assets().Find(name + ".png", full) && !Assets().Find(name, full))) return Found::kMissing;
  std::vector<uint8_t> bytes;
  Image image;
  if (!files::ReadAllBytes(full, bytes, why)) return Found::kDamaged;
  if (bytes.size() > kMaxLevelFileBytes) {
    why = "the file is larger than " + std::to_string(kMaxLevelFileBytes) + " bytes";
    return Found::kDamaged;
  }
  why = GridSizeProblem(bytes);
  if (!why.empty() || !DecodePng(bytes, image, why, LevelImageLimits())) return Found::kDamaged;
  layout = LevelFromImage(image, table, true, why);
  return layout ? Found::kFound : Found::kDamaged;
}

int32_t LevelLoader::CountBuiltInLevels(const std::string& folder, const std::vector<ColorToBubbleType>& table,
                                        std::map<int32_t, std::string>* damaged) {
  int32_t n = 0;
  for (;;) {
    std::optional<LevelLayout> layout;
    std::string why;
    Found found = ReadBuiltInLevel(folder, n + 1, table, layout, why);
    if (found == Found::kMissing) return n;
    ++n;
    if (found == Found::kDamaged && damaged) damaged->emplace(n, why);
  }
}

namespace {
std::string SizeMessage(int64_t w, int64_t h) {
  return "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; a level is " +
         std::to_string(kBoardColumns) + " x " + std::to_string(kBoardRows) + " (one pixel per cell)";
}
}  // namespace

// The PNG header gives the size: a 4096 x 2048 picture is refused without decoding it.
std::string LevelLoader::GridSizeProblem(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
      !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
    return {};  // not a PNG: the decoder says so
  auto be32 = [&](size_t at) {
    return (int64_t{bytes[at]} << 24) | (int64_t{bytes[at + 1]} << 16) | (int64_t{bytes[at + 2]} << 8) | bytes[at + 3];
  };
  const int64_t w = be32(16), h = be32(20);
  return w == kBoardColumns && h == kBoardRows ? std::string() : SizeMessage(w, h);
}

std::optional<LevelLayout> LevelLoader::LevelFromImage(const Image& image, const std::vector<ColorToBubbleType>& table,
                                                       bool needBubble, std::string& why) {
  if (image.width() != kBoardColumns || image.height() != kBoardRows) {
    why = SizeMessage(image.width(), image.height());
    return std::nullopt;
  }
  auto layout = GetBubbleTypesFromImage(image, table);
  bool anyBubble = false;
  if (layout)
    for (const auto& row : *layout)
      for (int32_t cell : row) anyBubble = anyBubble || cell >= 0;
  if (!layout || (needBubble && !anyBubble)) {
    why = "it holds no level";
    return std::nullopt;
  }
  return layout;
}

ImageLimits LevelLoader::LevelImageLimits() {
  ImageLimits limits;
  limits.maxInputBytes = kMaxLevelFileBytes;
  limits.maxWidth = kBoardColumns;
  limits.maxHeight = kBoardRows;
  limits.maxPixels = static_cast<uint64_t>(kBoardColumns) * kBoardRows;
  return limits;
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
  else if (ReadLevelImageFile(path, image, error)) layout = LevelFromImage(image, ColorMappings(), false, error);
  if (!layout) {
    if (!error.empty()) Log::Info("Editor level " + std::to_string(levelNumber) + ": " + error);
    ReportLoadError();
  }
  return layout;
}

bool LevelLoader::ReadLevelImageFile(const std::string& path, Image& image, std::string& error) {
  image = Image();
  std::vector<uint8_t> bytes;
  if (!files::ReadAllBytes(path, bytes, error, kMaxLevelFileBytes)) return false;
  std::string why = GridSizeProblem(bytes);
  if (why.empty() && DecodePng(bytes, image, why, LevelImageLimits())) return true;
  error = "cannot load " + path + ": " + why;
  return false;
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
  // What a count ahead has read is kept: the rest is read now.
  while (totalLevels == -1 && !CountNextLevel()) {
  }
  return totalLevels;
}

void LevelLoader::Update() {
  if (!countingAhead) return;
  for (int k = 0; k < kLevelsCountedPerFrame && totalLevels == -1; ++k) CountNextLevel();
  countingAhead = totalLevels == -1;
}

void LevelLoader::CalculateTotalLevels() {
  totalLevels = -1;
  levelsCounted = 0;
  TotalLevels();
}

bool LevelLoader::CountNextLevel() {
  if (totalLevels != -1) return true;
  std::optional<LevelLayout> layout;
  std::string why;
  const Found found = ReadBuiltInLevel(levelsDataPath, levelsCounted + 1, ColorMappings(), layout, why);
  if (found == Found::kMissing) {
    totalLevels = levelsCounted;
    countingAhead = false;
    return true;
  }
  ++levelsCounted;
  // A damaged level keeps its place (and is named in the log): one bad file must not take
  // every level after it out of the list.
  if (found == Found::kDamaged) NoteDamaged(levelsCounted, why);
  return false;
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
  Prefs* p = Prefs::Instance();
  if (!p) return;
  // A damaged level cannot be won: the one after it opens with it, so the run goes on.
  for (int32_t next = levelToStart + 1; next <= TotalLevels(); ++next) {
    p->SetLevelUnlockStatus(next, true);
    if (!IsLevelDamaged(next)) break;
  }
}

int32_t LevelLoader::LastUnlockedLvl() { return LastUnlockedIn(UnlockedLevels()); }

std::vector<bool> LevelLoader::UnlockedLevels() {
  const int32_t total = TotalLevels();
  if (Prefs* p = Prefs::Instance()) return p->UnlockedLevels(total);
  std::vector<bool> open(static_cast<size_t>(std::max(total, 0)));
  if (!open.empty()) open[0] = true;  // nothing stored: only the first level is open
  return open;
}

int32_t LevelLoader::LastUnlockedIn(const std::vector<bool>& unlocked) {
  auto closed = std::find(unlocked.begin(), unlocked.end(), false);
  return static_cast<int32_t>(closed - unlocked.begin());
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
void LevelLoader::StartVersusGame() { LoadScene(versusSceneName); }
void LevelLoader::StartDailyGame() { LoadScene(dailySceneName); }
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
  int32_t next = levelToStart + 1;
  while (next <= TotalLevels() && IsLevelDamaged(next)) ++next;  // passed over, as unavailable
  if (next > TotalLevels()) {
    LoadScene(levelSelectionSceneName);
    return;
  }
  levelToStart = next;
  LoadScene(levelBasedSceneName);
}

void LevelLoader::OnSceneLoaded(const std::string& sceneName) {
  // A match is a game too: its music, and its own start between rounds instead of READY.
  if (sceneName == versusSceneName) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBGMusic(AudioManager::GAME);
    return;
  }
  if (sceneName != survivalSceneName && sceneName != levelBasedSceneName && sceneName != dailySceneName) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->SetBGMusic(AudioManager::GAME);
  PlayReadyAnim();
}

void LevelLoader::PlayReadyAnim() {
  PostponeReady();
  readyTask_ = StartTask(ReadyAnimCo());
}

void LevelLoader::PostponeReady() {
  if (readyTask_ != 0) StopTask(readyTask_);
  readyTask_ = 0;
  if (GameObject* fx = readyFX.get()) Destroy(fx);
}

namespace {
UIText* FindTextIn(GameObject* root, const std::string& name) {
  if (root->name == name) return root->GetComponent<UIText>();
  for (GameObject* child : root->transform().children())
    if (UIText* t = FindTextIn(child, name)) return t;
  return nullptr;
}
}  // namespace

Task LevelLoader::ReadyAnimCo() {
  // Each HUD holds its own board (a scene may have one per board).
  for (ReadyHold* hold : engine().FindObjectsOfType<ReadyHold>()) hold->HoldForReady();
  co_await WaitForSecondsRealtime{ReadyHold::kBannerDelay};
  if (readyFXPrefab.build) {
    readyFX = Instantiate(readyFXPrefab);
    // A numbered puzzle level shows its title on the banner, the daily puzzle its day; a
    // designer's file has none.
    const std::string& scene = engine().currentSceneName();
    if (GameObject* fx = readyFX.get())
      if (UIText* title = FindTextIn(fx, "LevelNameTxt"))
        title->text = scene == dailySceneName ? "Daily puzzle " + levelgen::DailyDate::Today().Text()
                      : scene == levelBasedSceneName && levelToStart > 0 && !IsPlayingFile()
                          ? LevelNames::Title(levelToStart)
                          : std::string();
    Destroy(readyFX.get(), 5.0f);
  }
}

}  // namespace bubble
