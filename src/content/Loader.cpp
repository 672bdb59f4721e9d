#include "content/Loader.h"

#include <string>

#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"
#include "services/AppStoreManager.h"
#include "services/AudioManager.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

bool Loader::StoreServiceMissing() const { return !AppStoreManager::Instance(); }

namespace {
void Make(const Template& t, const char* what) {
  if (!t.build) {
    Log::Error(std::string("Loader has no template for ") + what + ".");
    return;
  }
  Instantiate(t);
}
}  // namespace

void Loader::Awake() {
  // The order matters: the preferences count the launch while they are created, after the
  // catalogue and the audio service exist and before the store service does.
  if (!LevelLoader::Instance()) Make(levelLoader, "LevelLoader");
  if (!AudioManager::Instance()) Make(audioManager, "AudioManager");
  if (!Prefs::Instance()) Make(prefsManager, "Prefs");
  if (StoreServiceMissing()) Make(appStoreManager, "AppStoreManager");
  if (!BubbleShooterSettingsManager::Instance()) Make(bubbleShooterSettingsManager, "BubbleShooterSettingsManager");
  // The scene's own dispatcher may not have been enabled yet when this runs, so look for the
  // component too, not only for the current one.
  if (!EventSystem::current() && !engine().FindObjectOfType<EventSystem>(true))
    Make(eventSystemPrefab, "the UI input dispatcher");
}

}  // namespace bubble
