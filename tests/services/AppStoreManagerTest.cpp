/*
 * Checks when the store service decides to ask for a rating, what its dialog does, and which
 * listing link it builds for each platform. Prefs counts the launch and the service compares that
 * count with its threshold on the first frame, then waits about half a second of game time before
 * it may ask. The tests reach the stored values through a second store opened on the same
 * preference file, so they see what another run would see. Prefs has to be created before the
 * service, and a test must set the service's fields before it runs the first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/ServiceTemplates.h"
#include "content/UiTemplates.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "platform/appinfo/Application.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "services/AppStoreManager.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"
#include "ui/MenuFixture.h"

using namespace eng;
using namespace bubble;

class AppStoreManagerTest : public MenuSceneTest {
 protected:
  // The list of opened addresses is static, so it is emptied here or the next test would find this
  // one's entries in it.
  void TearDown() override {
    MenuSceneTest::TearDown();
    Application::ClearOpenedURLs();
  }
  // What another run of the game finds in (or leaves for) the preference file.
  KeyValueStore& File() {
    // The store is opened on first use and then stays open for the rest of the test.
    if (!file.IsOpen()) {
      std::string err;
      file.Open(dir / Prefs::kStoreFileName, err);
    }
    return file;
  }
  // Starts the preferences (which count this launch) and a store service asking after `after`.
  AppStoreManager* Boot(int32_t after) {
    GameObject::Create("Prefs")->AddComponent<Prefs>();
    auto* store = GameObject::Create("AppStoreManager")->AddComponent<AppStoreManager>();
    // Setting the fields after AddComponent is early enough, because the service reads nothing
    // until the first frame.
    store->showRatePopupAfterLaunches = after;
    store->ratePopupHeading = "RATE US";
    store->ratePopupMsg = "Like it?";
    store->ratePopupPositiveBtnTxt = "RATE";
    store->ratePopupNegativeBtnTxt = "LATER";
    return store;
  }
  KeyValueStore file;
};

TEST_F(AppStoreManagerTest, TheRatingCheckWaitsOnlyAfterEnoughLaunchesAndWhileTheListingIsUnvisited) {
  const int32_t kAbsent = -1;
  // With a threshold of 3 the launch number must be greater, not equal: launch 3 does not wait and
  // launch 4 does.
  struct Case {
    int32_t launch;   // this run's launch number
    int32_t visited;  // stored visited value, or absent
    bool waits;
  } cases[] = {
      {1, kAbsent, false}, {3, kAbsent, false}, {4, kAbsent, true}, {9, kAbsent, true},
      {4, 1, false},       {4, 0, true},        {4, 2, true},  // only an exact 1 counts as visited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("launch " + std::to_string(c.launch) + ", visited " + std::to_string(c.visited));
    // The test framework runs SetUp and TearDown once around the whole test body, so the loop
    // calls them itself to give each case a new scene.
    TearDown();
    SetUp();
    File().DeleteAll();
    // Prefs adds one when it starts, so the file gets one less than the launch wanted: 3 stored
    // makes this launch 4.
    File().SetInt("LaunchCounter", c.launch - 1);
    if (c.visited != kAbsent) File().SetInt("IsStoreListingVisited", c.visited);
    AppStoreManager* store = Boot(3);
    EXPECT_FALSE(store->IsRatingCheckWaiting()) << "nothing is read while the services are made";
    Frames(1);
    EXPECT_EQ(Prefs::Instance()->LaunchCounter(), c.launch);
    EXPECT_EQ(store->IsRatingCheckWaiting(), c.waits);
    Frames(28);  // just under half a second of game time
    EXPECT_EQ(store->IsRatingCheckWaiting(), c.waits);
    // 29 frames have run before this line and 32 after it, so the wait has to end between those
    // two counts.
    Frames(3);
    EXPECT_FALSE(store->IsRatingCheckWaiting());
  }
}

TEST_F(AppStoreManagerTest, AThresholdOfZeroAsksFromTheFirstRunAndAPausedGameHoldsTheWait) {
  // Nothing is stored yet, so this is launch 1, and 1 is above the threshold of 0.
  AppStoreManager* store = Boot(0);
  // The scale is set before the first frame, so the wait starts with game time already stopped and
  // 60 frames bring it no nearer to its end.
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_TRUE(store->IsRatingCheckWaiting());
  Time::SetTimeScale(1);
  Frames(31);
  EXPECT_FALSE(store->IsRatingCheckWaiting());
  // On the desktop there is no listing to rate, so no dialog came up.
  EXPECT_EQ(Engine::Get().FindObjectOfType<PopupHandler>(true), nullptr);
}

TEST_F(AppStoreManagerTest, TheVisitedFlagIsStoredAsOneOrZero) {
  AppStoreManager* store = Boot(3);
  EXPECT_FALSE(store->IsStoreListingVisited()) << "absent reads as not visited";
  store->SetIsStoreListingVisited(true);
  // The default of -1 tells a flag that was never written from a stored 0.
  EXPECT_EQ(File().GetInt("IsStoreListingVisited", -1), 1);
  EXPECT_TRUE(store->IsStoreListingVisited());
  store->SetIsStoreListingVisited(false);
  EXPECT_EQ(File().GetInt("IsStoreListingVisited", -1), 0);
  // The service sees a value written through the other store, and it takes only an exact 1 as
  // visited, so 2 reads as false.
  File().SetInt("IsStoreListingVisited", 2);
  EXPECT_FALSE(store->IsStoreListingVisited());
}

TEST_F(AppStoreManagerTest, WithoutPreferencesTheFlagReadsUnvisitedAndWritingSaysWhy) {
  // No Prefs is created here, so the service has nowhere to read or write the flag. It has to log
  // the reason and carry on.
  auto* store = GameObject::Create("AppStoreManager")->AddComponent<AppStoreManager>();
  EXPECT_FALSE(store->IsStoreListingVisited());
  store->SetIsStoreListingVisited(true);
  EXPECT_TRUE(Log::Contains("cannot store the visited flag", true));
  Frames(2);  // the rating check ends at once
  EXPECT_FALSE(store->IsRatingCheckWaiting());
}

TEST_F(AppStoreManagerTest, TheListingLinkFollowsThePlatform) {
  auto* store = GameObject::Create("AppStoreManager")->AddComponent<AppStoreManager>();
  store->moreGamesLinkAndroid = "https://example.org/more";
  EXPECT_EQ(store->StoreListingLinkFor(RuntimePlatform::Android),
            store->storeListingLinkPrefixAndroid + Application::identifier());
  EXPECT_EQ(store->storeListingLinkPrefixAndroid.substr(0, 8), "https://");
  EXPECT_NE(store->storeListingLinkPrefixAndroid.find("/store/apps/details?id="), std::string::npos);
  EXPECT_EQ(store->StoreListingLinkFor(RuntimePlatform::IPhonePlayer), "") << "no identifier, no link";
  // The iOS link is built from this number, not from the application identifier, and stays empty
  // until the number is set.
  store->iTunesID = "123";
  EXPECT_EQ(store->StoreListingLinkFor(RuntimePlatform::IPhonePlayer), store->storeListingLinkPrefixIOS + "123?mt=8");
  EXPECT_EQ(store->storeListingLinkPrefixIOS.substr(0, 7), "itms://");
  EXPECT_EQ(store->StoreListingLinkFor(RuntimePlatform::Desktop), "");
  // This call takes the platform the program runs on, while StoreListingLinkFor takes the one it
  // is given.
  EXPECT_EQ(store->StoreListingLink(), "") << "the tests run on the desktop";
  EXPECT_EQ(store->MoreGamesLink(), "https://example.org/more");
}

TEST_F(AppStoreManagerTest, RatingOpensTheListingAndMarksItVisitedLaterOnlyCloses) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* popups = Instantiate(PopupManagerTemplate())->GetComponent<PopupManager>();
  AppStoreManager* store = Boot(3);
  Frames(1);
  // The desktop has no link of its own, so the Android one is passed in by hand to get the dialog
  // up.
  const std::string link = store->StoreListingLinkFor(RuntimePlatform::Android);

  ASSERT_TRUE(store->ShowRatePopup(link));
  ASSERT_NE(popups->popupHandler.get(), nullptr);
  EXPECT_EQ(popups->popupHandler->headingTxt->text, "RATE US");
  // These frames let the show clip finish before the click, and the 20 after the click let the
  // hide clip finish and the dialog go.
  Frames(30);
  Click(Child(popups->popup.get(), "PopupPanel/NegativeBtn"));
  Frames(20);
  EXPECT_EQ(popups->popup.get(), nullptr);
  // The negative button leaves the flag alone, so the prompt can come up again on a later launch.
  EXPECT_FALSE(store->IsStoreListingVisited());
  EXPECT_TRUE(Application::OpenedURLs().empty());

  ASSERT_TRUE(store->ShowRatePopup(link));
  Frames(30);
  Click(Child(popups->popup.get(), "PopupPanel/PositiveBtn"));
  Frames(20);
  EXPECT_EQ(popups->popup.get(), nullptr);
  EXPECT_EQ(File().GetInt("IsStoreListingVisited", -1), 1);
  EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{link});

  EXPECT_FALSE(store->ShowRatePopup("")) << "nothing to rate without a listing";
  EXPECT_EQ(popups->popup.get(), nullptr);
}

TEST_F(AppStoreManagerTest, TheBootOrderPutsTheStoreServiceAfterThePreferences) {
  Open("MainMenu");
  const auto& objs = engine->objects();
  // An object's place in the engine's list stands for its place in the boot order.
  auto indexOf = [&](auto* component) {
    for (size_t i = 0; i < objs.size(); ++i)
      if (objs[i].get() == component->gameObject()) return static_cast<long>(i);
    return -1L;
  };
  ASSERT_NE(AppStoreManager::Instance(), nullptr);
  EXPECT_EQ(engine->FindObjectsOfType<AppStoreManager>(true).size(), 1u);
  EXPECT_LT(indexOf(Prefs::Instance()), indexOf(AppStoreManager::Instance()));
  EXPECT_LT(indexOf(AppStoreManager::Instance()), indexOf(BubbleShooterSettingsManager::Instance()));
  EXPECT_GT(AppStoreManager::Instance()->showRatePopupAfterLaunches, 0);

  // A second scene and a further request for missing services must both find the existing service
  // and add no copy.
  engine->LoadScene("LevelSelection");
  Frames(2);
  CreateMissingServices();
  Frames(1);
  EXPECT_EQ(engine->FindObjectsOfType<AppStoreManager>(true).size(), 1u);
}

TEST_F(AppStoreManagerTest, TheMenusCarryTheDialogSoTheRatingPromptComesUpWhereTheGameIsListed) {
  // The tenth launch, listing never visited: the prompt is due (the template asks after 5).
  File().SetInt("LaunchCounter", 9);
  // The phone pass counts launch 10 and the desktop pass launch 11, both above the threshold. The
  // phone pass presses the negative button, which leaves the listing unvisited, so the platform
  // alone decides whether the prompt appears.
  for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Desktop}) {
    SCOPED_TRACE(platform == RuntimePlatform::Android ? "a phone" : "the desktop");
    engine->LoadSceneNow("MainMenu");
    ASSERT_NE(AppStoreManager::Instance(), nullptr);
    // The platform has to be set before any frame runs, because the rating check starts with the
    // first one.
    AppStoreManager::Instance()->storePlatform = platform;
    // This is long enough for the half-second wait and for the dialog's show clip after it.
    Frames(60);
    PopupManager* popups = PopupManager::Instance();
    ASSERT_NE(popups, nullptr) << "the main menu has no dialog service";
    if (platform == RuntimePlatform::Android) {
      ASSERT_NE(popups->popupHandler.get(), nullptr) << "no rating prompt";
      EXPECT_EQ(popups->popupHandler->headingTxt->text, "RATE US");
      Click(Child(popups->popup.get(), "PopupPanel/NegativeBtn"));
      Frames(30);
    }
    EXPECT_EQ(popups->popup.get(), nullptr);
    // The next run of the game: the services start afresh.
    engine = std::make_unique<Engine>();
    // The backend and the scene list belong to an engine, so the new one needs both before the
    // next pass can load the menu.
    engine->SetBackend(backend.get());
    engine->RegisterScene("MainMenu", BuildMainMenuScene);
  }
}
