#pragma once
// The player's preferences that outlive a run: launch count, sound and music switches, best
// survival score and the unlocked puzzle levels. A persistent service: the first instance
// survives scene changes and every later copy removes itself. Every getter reads the store
// and every setter writes it at once; nothing is cached here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"
#include "platform/storage/KeyValueStore.h"

namespace bubble {

class Prefs : public eng::Component {
 public:
  const std::string k_launchCounter = "LaunchCounter";
  const std::string k_soundState = "SoundState";
  const std::string k_musicState = "MusicState";
  const std::string k_bestScore = "BestScore";
  const std::string k_levelUnlockStatus = "IsLevelUnlocked";
  const std::string k_landingPreview = "LandingPreview";  // the ghost where the shot will land; on by default
  const std::string k_reducedMotion = "ReducedMotion";    // slides become fades, no shake; off by default
  const std::string k_vibration = "Vibration";            // buzz on bursts and on losing; on by default

  static Prefs* Instance() { return instance.get(); }
  // The file name of the store inside the persistent data folder.
  static constexpr const char* kStoreFileName = "prefs.db";

  void Awake() override;
  // Saves writes that found the store busy (another program holding it), without waiting.
  void Update() override;
  void OnDestroy() override;

  // The launch counter is counted up in one store transaction (two starts at once both
  // count) and stops at the largest 32-bit value instead of wrapping round.
  void CountLaunch();
  int32_t LaunchCounter() const;
  void SetLaunchCounter(int32_t value);
  bool IsSoundOn() const;
  void SetIsSoundOn(bool on);
  bool IsMusicOn() const;
  void SetIsMusicOn(bool on);
  int32_t BestScore() const;
  void SetBestScore(int32_t value);
  // Stores change(best score) in one transaction, so a better score from another running
  // copy is never overwritten by a worse one; returns the best score now stored.
  int32_t UpdateBestScore(const std::function<int32_t(int32_t)>& change);
  bool IsLevelUnlocked(int32_t levelIdx) const;
  // Levels 1..count as IsLevelUnlocked reads them (level n at n - 1), from one read of the
  // store: a query per level is slow where every query is costly, in the browser most of all.
  std::vector<bool> UnlockedLevels(int32_t count) const;
  void SetLevelUnlockStatus(int32_t levelNumber, bool status);
  // Asked every frame while the player aims: read from the store once, then kept (only this
  // game's settings panel changes it).
  bool IsLandingPreviewOn() const;
  void SetLandingPreview(bool on);
  bool IsReducedMotionOn() const;
  void SetReducedMotion(bool on);
  bool IsVibrationOn() const;
  void SetVibration(bool on);
  // "IsLevelUnlocked" + the level number in plain decimal.
  std::string LevelKey(int32_t levelNumber) const;

  // While the player tries a designer's level file (the catalogue says when it starts and
  // ends) no progress is stored: unlocks and the best score stay as they were. The launch
  // counter and the sound switches are stored as always.
  static void SetProgressStored(bool stored) { progressStored = stored; }
  static bool IsProgressStored() { return progressStored; }

  // The open store, for the few services that keep keys of their own in it.
  eng::KeyValueStore& Store() { return *store; }
  const eng::KeyValueStore& Store() const { return *store; }
  // Opens the preference file of `folder` now, for the preferences made with the first scene
  // to take (opening it is the costliest part of making them).
  static void OpenStoreAhead(const std::string& folder);

 private:
  mutable int landingPreview_ = -1;  // -1: not read yet
  bool ReadFlag(const std::string& key, bool defaultOn) const;
  void LogNotice();
  void Write(const std::string& key, int32_t value);
  static void RegisterDumpSection();

  bool ProgressWriteAllowed(const std::string& key) const;

  static eng::ServiceInstance<Prefs> instance;
  static inline bool progressStored = true;
  std::unique_ptr<eng::KeyValueStore> store = std::make_unique<eng::KeyValueStore>();
};

}  // namespace bubble
