#pragma once
// The boot component. When its object is made it creates every persistent service that is
// still missing, in a fixed order, and the UI input dispatcher if the scene has none. Any
// scene may carry one: a later copy finds every instance set and creates nothing.
#include "platform/core/GameObject.h"

namespace bubble {

class Loader : public eng::Component {
 public:
  eng::Template levelLoader;
  eng::Template audioManager;
  eng::Template prefsManager;
  eng::Template appStoreManager;  // the store rating service (AppStoreManager)
  eng::Template bubbleShooterSettingsManager;
  eng::Template eventSystemPrefab;

  void Awake() override;

 private:
  bool StoreServiceMissing() const;
};

}  // namespace bubble
