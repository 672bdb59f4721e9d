/*
 * Keeps the player's settings and progress as integers in a key-value store, with flags held as 1
 * or 0. OpenStoreAhead may open the file early; Awake then takes over that store or opens its own,
 * counts the launch and applies reduced motion. Setters go through Write, which logs a failure
 * without telling the caller, while counters and best scores that depend on the old value use the
 * store's Update. Only the landing preview flag is kept in memory between reads.
 */
#include "platform/core/PersistentService.h"
#include "services/Prefs.h"

#include "platform/anim/Motion.h"
#include "platform/app/Dump.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bubble {

using namespace eng;

ServiceInstance<Prefs> Prefs::instance;

namespace {
// The file opened before the first scene was made (OpenStoreAhead), for the instance to take.
struct OpenedAhead {
  std::unique_ptr<eng::KeyValueStore> store;
  bool opened = false;
  std::string error;
};
// A static inside the function is built on first use, so an early caller does not depend on the
// order in which globals are initialised.
OpenedAhead& Ahead() {
  static OpenedAhead ahead;
  return ahead;
}
// An empty folder must stay an empty path: adding the file name would give "/prefs.db", a file in
// the root folder.
std::string StorePath(const std::string& folder) {
  return folder.empty() ? std::string() : folder + "/" + Prefs::kStoreFileName;
}
}  // namespace

void Prefs::OpenStoreAhead(const std::string& folder) {
  OpenedAhead& ahead = Ahead();
  ahead.store = std::make_unique<eng::KeyValueStore>();
  // The result and error text are kept rather than logged, and Awake reports them when it takes
  // the store.
  ahead.opened = ahead.store->Open(StorePath(folder), ahead.error);
}

void Prefs::Awake() {
  // A second copy leaves the launch counter alone: only the instance counts a start.
  if (instance.get() == this || !ClaimServiceInstance(this, instance)) return;
  RegisterDumpSection();

  // An unset folder opens a temporary store; Open says so, and the game still runs.
  const std::string path = StorePath(Application::persistentDataPath());
  std::string error;
  bool opened = false;
  OpenedAhead& ahead = Ahead();
  // The early store is taken only if it was opened on the very path wanted now. Moving it out
  // leaves the holder empty, so a later instance opens the file itself.
  if (ahead.store && ahead.store->Path() == path) {
    store = std::move(ahead.store);
    opened = ahead.opened;
    error = ahead.error;
  } else {
    ahead.store.reset();  // opened for another folder: closed
    opened = store->Open(path, error);
  }
  if (!opened) Log::Error("Preferences: " + error);
  // Counting the launch and reading the reduced motion flag both need the store, so they come
  // after the open.
  CountLaunch();
  Motion::SetReduced(IsReducedMotionOn());
  LogNotice();
}

void Prefs::Update() {
  store->RetryPendingWrites();
  LogNotice();
}

void Prefs::OnDestroy() {
  if (instance.get() != this) return;
  store->Close();  // the last try for writes still waiting for a busy file
  LogNotice();
}

void Prefs::LogNotice() {
  std::string notice = store->TakeNotice();
  if (notice.empty()) return;
  // The log level hangs on this wording: a notice with "is free again" is good news, and anything
  // else is logged as an error. Change the phrase here and in the notice together.
  if (notice.find("is free again") != std::string::npos)
    Log::Info("Preferences: " + notice);
  else
    Log::Error("Preferences: " + notice);
}

void Prefs::CountLaunch() {
  // At 2147483647 the count stays put, since adding one would overflow a signed integer, which is
  // undefined in C++.
  auto oneMore = [](int32_t n) { return n == INT32_MAX ? n : n + 1; };
  if (!store->Update(k_launchCounter, 0, oneMore))
    Log::Error("Preferences: could not store " + k_launchCounter + ": " + store->LastError());
}

int32_t Prefs::LaunchCounter() const { return store->GetInt(k_launchCounter, 0); }
void Prefs::SetLaunchCounter(int32_t value) { Write(k_launchCounter, value); }

bool Prefs::IsSoundOn() const { return ReadFlag(k_soundState, true); }
void Prefs::SetIsSoundOn(bool on) { Write(k_soundState, on ? 1 : 0); }

bool Prefs::IsMusicOn() const { return ReadFlag(k_musicState, true); }
void Prefs::SetIsMusicOn(bool on) { Write(k_musicState, on ? 1 : 0); }

int32_t Prefs::BestScore() const { return store->GetInt(k_bestScore, 0); }
void Prefs::SetBestScore(int32_t value) {
  if (ProgressWriteAllowed(k_bestScore)) Write(k_bestScore, value);
}
// The change function gets the stored score, or 0 if there is none. When progress is not being
// stored it is not called at all, and the caller gets the score as it stands.
int32_t Prefs::UpdateBestScore(const std::function<int32_t(int32_t)>& change) {
  if (!ProgressWriteAllowed(k_bestScore)) return BestScore();
  int32_t stored = 0;
  if (store->Update(k_bestScore, 0, change, &stored)) return stored;
  Log::Error("Preferences: could not store " + k_bestScore + ": " + store->LastError());
  return BestScore();
}

bool Prefs::IsLevelUnlocked(int32_t levelIdx) const { return ReadFlag(LevelKey(levelIdx), levelIdx == 1); }
std::vector<bool> Prefs::UnlockedLevels(int32_t count) const {
  // A negative count becomes 0 before the cast; cast directly, it would turn into an enormous
  // size.
  std::vector<bool> open(static_cast<size_t>(std::max(count, 0)));
  if (open.empty()) return open;
  const StoreSnapshot stored = store->Snapshot();
  // As ReadFlag: only an exact 1 is on; nothing stored leaves level 1 open.
  for (int32_t n = 1; n <= count; ++n) open[static_cast<size_t>(n - 1)] = stored.GetInt(LevelKey(n), n == 1 ? 1 : 0) == 1;
  return open;
}
void Prefs::SetLevelUnlockStatus(int32_t levelNumber, bool status) {
  if (ProgressWriteAllowed(LevelKey(levelNumber))) Write(LevelKey(levelNumber), status ? 1 : 0);
}

bool Prefs::ProgressWriteAllowed(const std::string& key) const {
  if (progressStored) return true;
  Log::Info("Preferences: " + key + " is not stored: this game tries a level file.");
  return false;
}

bool Prefs::IsLandingPreviewOn() const {
  if (landingPreview_ < 0) landingPreview_ = ReadFlag(k_landingPreview, true) ? 1 : 0;
  return landingPreview_ == 1;
}
void Prefs::SetLandingPreview(bool on) {
  Write(k_landingPreview, on ? 1 : 0);
  landingPreview_ = -1;  // read back what was stored
}
bool Prefs::IsReducedMotionOn() const { return ReadFlag(k_reducedMotion, false); }
void Prefs::SetReducedMotion(bool on) {
  Write(k_reducedMotion, on ? 1 : 0);
  Motion::SetReduced(on);  // panels and clips follow at once
}

bool Prefs::IsVibrationOn() const { return ReadFlag(k_vibration, true); }
void Prefs::SetVibration(bool on) { Write(k_vibration, on ? 1 : 0); }

std::string Prefs::LevelKey(int32_t levelNumber) const { return k_levelUnlockStatus + std::to_string(levelNumber); }

bool Prefs::ReadFlag(const std::string& key, bool defaultOn) const {
  // Only an exact 1 is on: any other stored number reads as off.
  return store->GetInt(key, defaultOn ? 1 : 0) == 1;
}

void Prefs::Write(const std::string& key, int32_t value) {
  if (!store->SetInt(key, value)) Log::Error("Preferences: could not store " + key + ": " + store->LastError());
}

void Prefs::RegisterDumpSection() {
  // The section is added once per engine, however many instances wake. Its callback captures
  // nothing and asks for the instance at dump time, so it holds no pointer to a destroyed one and
  // writes an empty object when there is none.
  if (!Engine::Get().FirstTime<struct PrefsDumpInstalled>()) return;
  Dump::AddSection("prefs", [](JsonWriter& w) {
    w.BeginObject();
    if (Prefs* p = Instance())
      for (const auto& [key, value] : p->store->Entries()) w.Key(key).Int(value);
    w.EndObject();
  });
}

}  // namespace bubble
