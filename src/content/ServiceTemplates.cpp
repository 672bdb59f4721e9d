/*
 * Sets up the game's long-lived services as templates: each pairs an object name with a function
 * that adds the service component to the root and fills in its fields. Calling a template function
 * only describes the object; the components, clips and settings come into being when Instantiate
 * runs the stored function. CreateMissingServices does that for each service that has no instance
 * yet, so it suits a scene opened on its own as well as one that follows the boot scene.
 */
#include "content/ServiceTemplates.h"

#include "content/ColorTable.h"
#include "content/GameSettings.h"
#include "content/UiTemplates.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "services/AppStoreManager.h"
#include "services/AudioManager.h"
#include "services/Prefs.h"

namespace bubble {
using namespace eng;

Template LevelLoaderTemplate() {
  return {"LevelLoader", [](GameObject& root) {
            auto* loader = root.AddComponent<LevelLoader>();
            loader->colorMappingsHolder = GameColorMappings();
            loader->readyFXPrefab = ReadyFXTemplate();
          }};
}

Template AudioManagerTemplate() {
  // Music and effects get a source each, so that the looping track and the effects have separate
  // loop and volume settings. With playOnAwake off, neither makes a sound just by being created.
  return {"AudioManager", [](GameObject& root) {
            auto* music = root.AddComponent<AudioSource>();
            music->playOnAwake = false;
            music->loop = true;
            auto* sounds = root.AddComponent<AudioSource>();
            sounds->playOnAwake = false;
            auto* am = root.AddComponent<AudioManager>();
            am->musicSource = music;
            am->soundsSource = sounds;
            am->bgMusicMenu = LoadAudioClip("sounds/music_menu");
            am->bgMusicGame = LoadAudioClip("sounds/music_game");
            am->btnSound = LoadAudioClip("sounds/btn");
            am->swooshSound = LoadAudioClip("sounds/swoosh");
            am->gameWinSound = LoadAudioClip("sounds/win");
            am->gameOverSound = LoadAudioClip("sounds/game_over");
            am->errorSound = LoadAudioClip("sounds/error");
            // The music sits under the effects; the loud error buzz is taken down a little.
            am->menuMusicVolume = 0.55f;
            am->gameMusicVolume = 0.5f;
            // The two music tracks share one source, so their levels are kept per track in the
            // manager; the effects take a single level from their source.
            sounds->volume = 0.9f;
          }};
}

Template PrefsTemplate() {
  return {"Prefs", [](GameObject& root) { root.AddComponent<Prefs>(); }};
}

Template AppStoreManagerTemplate() {
  return {"AppStoreManager", [](GameObject& root) {
            auto* store = root.AddComponent<AppStoreManager>();
            store->ratePopupHeading = "RATE US";
            store->ratePopupMsg = "Enjoying Bubblecomb? Please take a moment to rate it in the store.";
            store->ratePopupPositiveBtnTxt = "RATE";
            store->ratePopupNegativeBtnTxt = "LATER";
            // Ask from the sixth launch on, once the player has come back a few times.
            store->showRatePopupAfterLaunches = 5;
            // The game has no other titles and no iOS listing yet: both stay empty, and an empty
            // iOS identifier gives no listing link at all.
            store->moreGamesLinkAndroid = "";
            store->iTunesID = "";
          }};
}

Template SettingsManagerTemplate() {
  return {"BubbleShooterSettingsManager", [](GameObject& root) {
            root.AddComponent<BubbleShooterSettingsManager>()->settings = GameSettingsAsset();
          }};
}

// Tests each service separately, so a scene that already holds some of them gets just the rest and
// no second copy.
void CreateMissingServices() {
  if (!LevelLoader::Instance()) Instantiate(LevelLoaderTemplate());
  if (!AudioManager::Instance()) Instantiate(AudioManagerTemplate());
  if (!Prefs::Instance()) Instantiate(PrefsTemplate());
  if (!AppStoreManager::Instance()) Instantiate(AppStoreManagerTemplate());
  if (!BubbleShooterSettingsManager::Instance()) Instantiate(SettingsManagerTemplate());
}

}  // namespace bubble
