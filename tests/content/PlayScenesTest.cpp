// Every play scene wires its mode's rules to the board and the HUD they hand their panels to:
// without the HUD the end panels would never show.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "modes/ModeRules.h"
#include "platform/appinfo/Application.h"
#include "platform/storage/TestTempDir.h"
#include "support/SaveFolderFixture.h"
#include "ui/GameUI.h"

using namespace eng;
using namespace bubble;

class PlayScenesTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    RegisterScenes();
  }
};

TEST_F(PlayScenesTest, EachModesRulesHaveTheBoardAndTheHudThatListensToIt) {
  for (const char* scene : {"LevelBased", "Survival", "Daily"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    Frames(1);
    const auto rules = engine->FindObjectsOfType<ModeRules>();
    ASSERT_EQ(rules.size(), 1u);
    GameUI* hud = engine->FindObjectOfType<GameUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(rules[0]->gameUI.get(), hud);
    EXPECT_NE(rules[0]->bubbleShooterBase.get(), nullptr);
    EXPECT_EQ(hud->bubbleShooterBase.get(), rules[0]->bubbleShooterBase.get());
  }
}
