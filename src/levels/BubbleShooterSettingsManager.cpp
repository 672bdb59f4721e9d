#include "platform/core/PersistentService.h"
#include "levels/BubbleShooterSettingsManager.h"

#include "platform/core/Log.h"

namespace bubble {

using namespace eng;

ServiceInstance<BubbleShooterSettingsManager> BubbleShooterSettingsManager::instance;

void BubbleShooterSettingsManager::Awake() {
  ClaimServiceInstance(this, instance);
}

const BubbleShooterSettings& BubbleShooterSettingsManager::Asset() {
  // A service template without its asset is an authoring slip; the modes then run on the
  // asset's creation values (0) and treat them as their rules say, rather than crash.
  static const BubbleShooterSettings kEmpty{};
  if (settings) return *settings;
  Log::Error("BubbleShooterSettingsManager has no settings asset; using empty settings.");
  return kEmpty;
}

SurvivalModeSettings& BubbleShooterSettingsManager::SurvivalSettings() {
  if (!survivalSettings) survivalSettings = std::make_unique<SurvivalModeSettings>(Asset().addBubblesAfter);
  return *survivalSettings;
}

PuzzleModeSettings& BubbleShooterSettingsManager::PuzzleSettings() {
  if (!puzzleSettings) puzzleSettings = std::make_unique<PuzzleModeSettings>(Asset().shiftBubblesAfter);
  return *puzzleSettings;
}

class AdsSettings& BubbleShooterSettingsManager::AdsSettings() {
  if (!adsSettings) {
    const BubbleShooterSettings& s = Asset();
    adsSettings = std::make_unique<class AdsSettings>(s.admobAppIdAndroid, s.admobInterstitialIdAndroid,
                                                      s.admobAppIdIOS, s.admobInterstitialIdIOS);
  }
  return *adsSettings;
}

}  // namespace bubble
