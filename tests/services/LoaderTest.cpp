/*
 * Checks that the loader creates the shared services once and in a fixed order, and that the
 * loading overlay hides scene changes. The first scene's loader makes the services, which then
 * outlive scene changes, so loaders in later scenes must find them and add nothing. The overlay
 * has two ways in: a task that covers the screen for one second of game time, and Navigate, which
 * runs an action once the screen is covered and works while the game is paused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Loader.h"
#include "content/ServiceTemplates.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "platform/anim/Animator.h"
#include "platform/ui/EventSystem.h"
#include "services/AudioManager.h"
#include "services/LoadingManager.h"
#include "services/Prefs.h"
#include "ui/MenuFixture.h"

using namespace eng;
using namespace bubble;

class LoaderTest : public MenuSceneTest {
 protected:
  template <class T>
  size_t Count() {
    return engine->FindObjectsOfType<T>(true).size();
  }
  void ExpectOneOfEach() {
    EXPECT_EQ(Count<LevelLoader>(), 1u);
    EXPECT_EQ(Count<AudioManager>(), 1u);
    EXPECT_EQ(Count<Prefs>(), 1u);
    EXPECT_EQ(Count<BubbleShooterSettingsManager>(), 1u);
    EXPECT_EQ(Count<EventSystem>(), 1u);
    EXPECT_EQ(Count<LoadingManager>(), 1u);
  }
  // Returns the place of the first object that carries the component, or -1 if there is none.
  template <class T>
  long IndexOf() {
    const auto& objs = engine->objects();
    for (size_t i = 0; i < objs.size(); ++i)
      if (objs[i]->GetComponent<T>()) return static_cast<long>(i);
    return -1;
  }
};

TEST_F(LoaderTest, TheFirstSceneCreatesTheServicesOnceInTheirOrder) {
  Open("MainMenu");
  // The counts come first because a missing service would have index -1 and could slip through the
  // order checks below.
  ExpectOneOfEach();
  EXPECT_LT(IndexOf<LevelLoader>(), IndexOf<AudioManager>());
  EXPECT_LT(IndexOf<AudioManager>(), IndexOf<Prefs>());
  EXPECT_LT(IndexOf<Prefs>(), IndexOf<BubbleShooterSettingsManager>());
  EXPECT_EQ(Prefs::Instance()->LaunchCounter(), 1);

  // Out to the level selection (which carries a loader too) and back home: nothing new.
  engine->LoadScene("LevelSelection");
  Frames(2);
  engine->LoadScene("MainMenu");
  Frames(2);
  ExpectOneOfEach();
  // A Prefs started a second time would have counted another launch, so a counter still at 1 shows
  // that the first one was kept.
  EXPECT_EQ(Prefs::Instance()->LaunchCounter(), 1);
}

TEST_F(LoaderTest, ASceneWithItsOwnDispatcherGetsNoSecond) {
  // The scene's own dispatcher is created once before the loader and once after it. A loader that
  // looked only at what existed when it was added would make a second one in the latter case.
  for (bool dispatcherFirst : {true, false}) {
    SCOPED_TRACE(dispatcherFirst);
    engine->RegisterScene("Own", [dispatcherFirst] {
      if (dispatcherFirst) GameObject::Create("OwnEventSystem")->AddComponent<EventSystem>();
      AddLoader();
      if (!dispatcherFirst) GameObject::Create("OwnEventSystem")->AddComponent<EventSystem>();
    });
    engine->LoadSceneNow("Own");
    Frames(1);
    EXPECT_EQ(Count<EventSystem>(), 1u);
    EXPECT_EQ(EventSystem::current()->gameObject()->name, "OwnEventSystem");
  }
}

class LoadingManagerTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    lm = Instantiate(LoadingOverlayTemplate())->GetComponent<LoadingManager>();
    Frames(1);
  }
  std::string State() { return lm->GetComponent<Animator>()->GetCurrentState().name; }
  GameObject* Cover() { return Child(lm->gameObject(), "Cover"); }
  LoadingManager* lm = nullptr;
};

TEST_F(LoadingManagerTest, TheTaskCoversAtOnceAndUncoversAfterOneSecondOfGameTime) {
  lm->StartTask(lm->LoadingCoroutine());
  // No frame has run yet, so the task must start the cover clip within the StartTask call itself.
  EXPECT_EQ(State(), "LoadingIn");
  // 55 frames are just short of the second. The 120 paused frames add nothing, and the 6 after
  // them bring game time to 61 frames, just past it.
  Frames(55);
  EXPECT_EQ(State(), "LoadingIn");
  EXPECT_TRUE(Cover()->activeSelf());
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(State(), "LoadingIn");  // game time stands still
  Time::SetTimeScale(1);
  Frames(6);
  EXPECT_EQ(State(), "LoadingOut");
  Frames(30);
  EXPECT_FALSE(Cover()->activeSelf());
}

TEST_F(LoadingManagerTest, NavigateChangesTheSceneBehindTheCoverEvenWhilePaused) {
  // With game time stopped, the action and the uncovering can happen only if Navigate does not
  // wait on game time.
  Time::SetTimeScale(0);
  int runs = 0;
  EXPECT_TRUE(LoadingManager::Navigate([&runs] {
    ++runs;
    Engine::Get().LoadScene("Survival");
  }));
  EXPECT_EQ(runs, 0);  // not before the screen is covered
  // The refused action would add 10. The count is still 1 at the end, so the action was dropped
  // and not kept for later.
  EXPECT_FALSE(LoadingManager::Navigate([&runs] { runs += 10; }));  // one transition at a time
  Frames(20);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(engine->currentSceneName(), "Survival");
  // The scene has already changed here, so the overlay has to survive the load and uncover the new
  // scene afterwards.
  EXPECT_TRUE(Cover()->activeSelf());
  Frames(40);
  EXPECT_FALSE(Cover()->activeSelf());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(LoadingManager::Navigate([&runs] { ++runs; }));  // free again
  Time::SetTimeScale(1);
}

TEST_F(LoadingManagerTest, ALaterCopyRemovesItselfAndNavigateWithoutServiceRunsAtOnce) {
  Instantiate(LoadingOverlayTemplate());
  Frames(1);
  EXPECT_EQ(engine->FindObjectsOfType<LoadingManager>(true).size(), 1u);
  EXPECT_EQ(LoadingManager::Instance(), lm);
  // Without a service there is no cover to wait for, so Navigate has to run the action before it
  // returns. No frame runs between the call and the check.
  Destroy(lm->gameObject());
  Frames(1);
  int runs = 0;
  EXPECT_TRUE(LoadingManager::Navigate([&runs] { ++runs; }));
  EXPECT_EQ(runs, 1);
}
