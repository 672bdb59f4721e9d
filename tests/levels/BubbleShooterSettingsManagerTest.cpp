/*
 * Checks that the settings manager builds its records from the asset on first read and then hands
 * out the same ones, that one instance survives, and that a missing asset still gives usable
 * records.
 */
#include "levels/BubbleShooterSettingsManager.h"

#include "content/GameSettings.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

class SettingsManagerTest : public EngineTest {
 protected:
  // The asset is assigned after the component is added but before a frame or a getter runs, so the
  // first read already sees it.
  BubbleShooterSettingsManager* Boot(std::string name, std::shared_ptr<const BubbleShooterSettings> s) {
    auto* m = GameObject::Create(std::move(name))->AddComponent<BubbleShooterSettingsManager>();
    m->settings = std::move(s);
    return m;
  }
};

TEST_F(SettingsManagerTest, RecordsAreBuiltOnceAndSharedSoChangesStick) {
  auto asset = std::make_shared<BubbleShooterSettings>();
  asset->shiftBubblesAfter = 6;
  asset->addBubblesAfter = 4;
  asset->admobAppIdIOS = "ios-app";
  auto* m = Boot("Settings", asset);
  PuzzleModeSettings& puzzle = m->PuzzleSettings();
  // Compares addresses, not values: a getter returning a fresh record would lose the change made
  // below.
  EXPECT_EQ(&puzzle, &m->PuzzleSettings());
  EXPECT_EQ(puzzle.ShiftBubblesAfter(), 6);
  puzzle.SetShiftBubblesAfter(3);
  asset->shiftBubblesAfter = 9;  // the asset after the first read is not looked at again
  EXPECT_EQ(m->PuzzleSettings().ShiftBubblesAfter(), 3);
  EXPECT_EQ(m->SurvivalSettings().AddBubblesAfter(), 4);
  EXPECT_EQ(m->AdsSettings().AdmobAppIdIOS(), "ios-app");
  EXPECT_EQ(m->AdsSettings().AdmobAppIdAndroid(), "");
}

TEST_F(SettingsManagerTest, SecondServiceRemovesItselfAndTheFirstKeepsItsCaches) {
  auto* first = Boot("Settings", GameSettingsAsset());
  first->PuzzleSettings().SetShiftBubblesAfter(11);
  Boot("Settings2", nullptr);
  // The duplicate is gone only after a frame has run, so the lookup has to wait for it.
  Frames(1);
  EXPECT_EQ(BubbleShooterSettingsManager::Instance(), first);
  EXPECT_EQ(GameObject::Find("Settings2"), nullptr);
  EXPECT_EQ(first->PuzzleSettings().ShiftBubblesAfter(), 11);
}

TEST_F(SettingsManagerTest, MissingAssetLogsAndGivesZeroCounts) {
  auto* m = Boot("Settings", nullptr);
  EXPECT_EQ(m->SurvivalSettings().AddBubblesAfter(), 0);
  EXPECT_TRUE(Log::Contains("no settings asset", true));
}
