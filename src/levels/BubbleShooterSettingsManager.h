#pragma once
// Hands out the authored settings as small records, each built on first request and then
// shared: a change made through a record is seen by every later reader for the whole run.
#include <memory>

#include "levels/AdsSettings.h"
#include "levels/BubbleShooterSettings.h"
#include "levels/PuzzleModeSettings.h"
#include "levels/SurvivalModeSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"

namespace bubble {

class BubbleShooterSettingsManager : public eng::Component {
 public:
  std::shared_ptr<const BubbleShooterSettings> settings;  // set on the service's template

  static BubbleShooterSettingsManager* Instance() { return instance.get(); }

  void Awake() override;

  SurvivalModeSettings& SurvivalSettings();
  PuzzleModeSettings& PuzzleSettings();
  class AdsSettings& AdsSettings();

 private:
  const BubbleShooterSettings& Asset();

  std::unique_ptr<SurvivalModeSettings> survivalSettings;
  std::unique_ptr<PuzzleModeSettings> puzzleSettings;
  std::unique_ptr<class AdsSettings> adsSettings;
  static eng::ServiceInstance<BubbleShooterSettingsManager> instance;
};

}  // namespace bubble
