/*
 * Drives the main menu with injected clicks and key presses, then checks the panels, the stored
 * switches, the sounds played and the scene name. The fixture's helpers look objects up in the
 * current scene at each call, so a test may open the scene again and go on using them. Frames are
 * run between an action and its check, because panels slide and scene changes take a transition.
 * Tests that need a starting state load the scene, write to Prefs and only then run frames.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "platform/anim/Animator.h"
#include "platform/appinfo/Vibration.h"
#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "services/Haptics.h"
#include "services/Prefs.h"
#include "ui/MainMenu.h"
#include "ui/ModeSelectionUI.h"
#include "ui/SettingsUI.h"

using namespace eng;
using namespace bubble;

class MenuTest : public MenuSceneTest {
 protected:
  SettingsUI* Settings() { return engine->FindObjectOfType<SettingsUI>(true); }
  ModeSelectionUI* Modes() { return engine->FindObjectOfType<ModeSelectionUI>(true); }
  // Gives null when the panel has no child of that name, which the vibration test uses to check
  // that a button is absent.
  GameObject* SettingsWidget(const char* name) {
    return Child(Settings()->ui.get(), (std::string("Window/") + name).c_str());
  }
  // Click aims at the middle of a widget's rect at that moment, so the panel gets 30 frames (half
  // a second) to arrive first. A failed ASSERT leaves only this helper; the calling test goes on.
  void OpenSettings() {
    Click(Obj("MenuCanvas/Menu/Buttons/2/SettingsBtn"));
    Frames(30);
    ASSERT_TRUE(Settings()->ui->activeSelf());
  }
  Prefs& P() { return *Prefs::Instance(); }
};

TEST_F(MenuTest, PanelsStartHiddenAndTheMenuMusicPlays) {
  Open("MainMenu");
  EXPECT_FALSE(Settings()->ui->activeSelf());
  EXPECT_FALSE(Modes()->ui->activeSelf());
  EXPECT_EQ(Played("music_menu"), 1);
  EXPECT_TRUE(AudioManager::Instance()->musicSource->isPlaying());
}

// The entrance is over within 0.35 s (22 frames of 1/60 s): only the logo's breathing goes on.
TEST_F(MenuTest, TheEntranceEndsWithinAThirdOfASecond) {
  // Loaded directly so that the frames can be counted from the start: at 2 the clip still plays,
  // at 22 (about 0.37 s) it must have ended.
  engine->LoadSceneNow("MainMenu");
  GameObject* menu = GameObject::Find("Menu");
  auto* anim = menu ? menu->GetComponent<eng::Animator>() : nullptr;
  ASSERT_NE(anim, nullptr);
  Frames(2);
  EXPECT_TRUE(anim->IsPlaying("MenuIntro"));
  Frames(20);
  EXPECT_FALSE(anim->IsPlaying("MenuIntro"));
}

TEST_F(MenuTest, OneSoundButtonSwitchesMusicAndSoundTogether) {
  Open("MainMenu");
  OpenSettings();
  const SettingsUI* s = Settings();
  EXPECT_EQ(s->soundBtnImg->sprite, s->soundOnSprite);
  // Counted after the panel is open, so the click that opened it is not part of the difference.
  const int clicks = Played("btn");

  Click(SettingsWidget("SoundBtn"));
  EXPECT_FALSE(P().IsSoundOn());
  EXPECT_FALSE(P().IsMusicOn());
  EXPECT_EQ(s->soundBtnImg->sprite, s->soundOffSprite);
  EXPECT_EQ(Played("btn"), clicks + 1);  // started before the effects went silent

  Click(SettingsWidget("SoundBtn"));
  EXPECT_TRUE(P().IsSoundOn());
  EXPECT_TRUE(P().IsMusicOn());
  EXPECT_EQ(s->soundBtnImg->sprite, s->soundOnSprite);
}

TEST_F(MenuTest, SwitchesStoredDifferentEachFlipAndThePictureFollowsSound) {
  engine->LoadSceneNow("MainMenu");
  // Set outside the menu, before the services start.
  P().SetIsMusicOn(false);
  P().SetIsSoundOn(true);
  Frames(60);
  OpenSettings();
  EXPECT_EQ(Settings()->soundBtnImg->sprite, Settings()->soundOnSprite);
  // Music off and sound on become music on and sound off: each switch is inverted by itself, not
  // set to a common value.
  Click(SettingsWidget("SoundBtn"));
  EXPECT_TRUE(P().IsMusicOn());
  EXPECT_FALSE(P().IsSoundOn());
  EXPECT_EQ(Settings()->soundBtnImg->sprite, Settings()->soundOffSprite);
}

TEST_F(MenuTest, SettingsOpenWithTheStoredPictureAndCloseByButtonOrEscape) {
  engine->LoadSceneNow("MainMenu");
  P().SetIsSoundOn(false);
  Frames(60);
  OpenSettings();
  EXPECT_EQ(Settings()->soundBtnImg->sprite, Settings()->soundOffSprite);

  Click(SettingsWidget("CloseBtn"));
  EXPECT_TRUE(Settings()->ui->activeSelf());  // sliding out
  Frames(30);
  EXPECT_FALSE(Settings()->ui->activeSelf());

  OpenSettings();
  PressKey(Key::Escape);
  Frames(30);
  EXPECT_FALSE(Settings()->ui->activeSelf());
  EXPECT_EQ(engine->currentSceneName(), "MainMenu");  // Escape with nothing open stays
  PressKey(Key::Escape);
  // The scene name would change only once a transition is over, so one is given time to happen
  // before the check.
  SettleTransition();
  EXPECT_EQ(engine->currentSceneName(), "MainMenu");
}

TEST_F(MenuTest, PlayGoesStraightToTheLevelSelection) {
  Open("MainMenu");
  const int clicks = Played("btn");
  Click(Obj("MenuCanvas/Menu/Buttons/0/PlayBtn"));
  EXPECT_EQ(Played("btn"), clicks + 1);
  // Has to come before the transition settles, while the menu scene and its panel still exist.
  EXPECT_FALSE(Modes()->ui->activeSelf());
  SettleTransition();
  EXPECT_EQ(engine->currentSceneName(), "LevelSelection");
}

TEST_F(MenuTest, ModePanelLeadsToPuzzleLevelsOrSurvivalAndCloses) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (Case c : {Case{"PuzzleBtn", "LevelSelection"}, Case{"SurvivalBtn", "Survival"}, Case{"CloseBtn", "MainMenu"}}) {
    SCOPED_TRACE(c.button);
    Open("MainMenu");
    Click(Obj("MenuCanvas/Menu/Buttons/1/ModesBtn"));
    Frames(30);
    ASSERT_TRUE(Modes()->ui->activeSelf());
    Click(Child(Modes()->ui.get(), (std::string("Window/") + c.button).c_str()));
    SettleTransition();
    EXPECT_EQ(engine->currentSceneName(), c.scene);
    // Only CloseBtn stays in the menu, so only then is the panel there to be looked up.
    if (std::string(c.scene) == "MainMenu") {
      EXPECT_FALSE(Modes()->ui->activeSelf());
    }
  }
}

TEST_F(MenuTest, ReturningToTheMainMenuRestartsItsMusic) {
  Open("MainMenu");
  // Two seconds of play put a track that merely carried on well past the 1 s limit checked below.
  Frames(120);
  Click(Obj("MenuCanvas/Menu/Buttons/0/PlayBtn"));
  SettleTransition();
  ASSERT_EQ(engine->currentSceneName(), "LevelSelection");
  Click(Obj("LevelSelectionCanvas/LevelSelection/BackBtn"));
  SettleTransition();
  ASSERT_EQ(engine->currentSceneName(), "MainMenu");
  EXPECT_EQ(Played("music_menu"), 2);
  // Stays at -1 when no voice plays the clip, so the check for at least 0 fails then too.
  float menuPos = -1;
  for (const VoiceInfo& v : Audio::device().Voices())
    if (v.clip == "music_menu") menuPos = v.position;
  EXPECT_GE(menuPos, 0.0f);
  EXPECT_LT(menuPos, 1.0f);  // from its beginning, not 3 s in
}

TEST_F(MenuTest, TheVibrationSwitchShowsOnlyWhereTheDeviceCanVibrateAndGatesTheBuzz) {
  Open("MainMenu");
  OpenSettings();
  EXPECT_EQ(SettingsWidget("VibrationBtn"), nullptr);

  std::vector<int> buzzes;
  Vibration::SetMotor([&buzzes](int ms) { buzzes.push_back(ms); });
  // Takes the motor away even when an ASSERT leaves the test early. The motor's lambda refers to
  // the local buzzes, so it must not outlive this test.
  struct Unplug {
    ~Unplug() { Vibration::SetMotor(nullptr); }
  } unplug;
  Open("MainMenu");
  OpenSettings();
  GameObject* button = SettingsWidget("VibrationBtn");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(P().IsVibrationOn());  // on by default
  Click(button);
  EXPECT_FALSE(P().IsVibrationOn());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(P().Store().GetInt("Vibration", -1), 0);
  haptics::Burst();
  EXPECT_TRUE(buzzes.empty()) << "switched off: no buzz";
  Click(button);
  EXPECT_TRUE(P().IsVibrationOn());
  EXPECT_EQ(buzzes, std::vector<int>{haptics::kBurstMs}) << "switching on buzzes once";
}
