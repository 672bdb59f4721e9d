/*
 * Checks the shared dialog from being shown, through its button presses, to its removal. The
 * manager keeps at most one dialog: ShowPopup builds it from a template or refills the one already
 * open, and HidePopup plays the hide clip and removes the dialog when the clip ends. A button
 * press runs only the action the caller gave, so that action has to call HidePopup if the dialog
 * should close. Both clips run on while game time is stopped.
 */
#include <gtest/gtest.h>

#include "content/UiTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"
#include "ui/UiTestSupport.h"

using namespace eng;
using namespace bubble;

class PopupTest : public UiSceneTest {
 protected:
  void SetUp() override {
    UiSceneTest::SetUp();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    manager = Instantiate(PopupManagerTemplate())->GetComponent<PopupManager>();
    Frames(1);
  }
  // Reads null once the dialog has been removed, so the tests ask again after running frames
  // instead of keeping the pointer.
  GameObject* Popup() const { return manager->popup.get(); }
  GameObject* Widget(const char* name) const { return Child(Popup(), (std::string("PopupPanel/") + name).c_str()); }
  // OK closes the dialog because its action calls HidePopup. The empty second label and the null
  // actions leave the other two buttons hidden.
  void ShowOk(const std::string& heading, const std::string& msg) {
    manager->ShowPopup(heading, msg, "OK", "", [] { PopupManager::Instance()->HidePopup(); }, nullptr, nullptr);
  }
  PopupManager* manager = nullptr;
};

TEST_F(PopupTest, OkAloneIsCentredAndItsPressRemovesTheDialogAtTheEndOfTheHideClip) {
  ShowOk("ERROR", "There was an error while loading the level.");
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(manager->popupHandler->headingTxt->text, "ERROR");
  EXPECT_EQ(manager->popupHandler->positiveBtnTxt->text, "OK");
  EXPECT_TRUE(Widget("PositiveBtn")->activeSelf());
  EXPECT_FALSE(Widget("NegativeBtn")->activeSelf());
  EXPECT_FALSE(Widget("CloseBtn")->activeSelf());
  Frames(30);  // the show clip has played out
  EXPECT_NEAR(CentreX(Widget("PositiveBtn")), 540, 0.5f);

  Click(Widget("PositiveBtn"));
  EXPECT_TRUE(manager->popupHandler->anim->IsPlaying("PopupHide"));
  EXPECT_NE(Popup(), nullptr) << "the dialog stays while its hide clip plays";
  // The dialog object goes only when the hide clip ends, and the manager's links to it and to its
  // handler must then read null.
  Frames(20);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(manager->popupHandler.get(), nullptr);
  EXPECT_EQ(Engine::Get().FindObjectOfType<PopupHandler>(true), nullptr);
}

TEST_F(PopupTest, YesTurnsTheOpenQuestionIntoAnInfoAndANewDialogShowsBothButtonsAgain) {
  int noPresses = 0;
  auto ask = [&] {
    // The YES action calls ShowPopup again from inside the button press, while the question is
    // still open.
    manager->ShowPopup(
        "DELETE LEVEL?", "Do you really want to delete level 3?", "YES", "NO",
        [this] { ShowOk("INFO", "Level 3 was deleted."); }, [&noPresses] { ++noPresses; }, nullptr);
  };
  ask();
  Frames(30);
  GameObject* first = Popup();
  // Where the two buttons stand when shown together, kept to compare with the later dialog.
  const float yesX = CentreX(Widget("PositiveBtn")), noX = CentreX(Widget("NegativeBtn"));
  EXPECT_LT(yesX, 540);
  EXPECT_GT(noX, 540);
  EXPECT_FALSE(Widget("CloseBtn")->activeSelf());
  EXPECT_EQ(manager->popupHandler->negativeBtnTxt->text, "NO");

  Click(Widget("PositiveBtn"));
  EXPECT_EQ(Popup(), first) << "the open dialog is reused";
  EXPECT_EQ(manager->popupHandler->headingTxt->text, "INFO");
  EXPECT_EQ(manager->popupHandler->msgTxt->text, "Level 3 was deleted.");
  EXPECT_EQ(manager->popupHandler->positiveBtnTxt->text, "OK");
  EXPECT_FALSE(Widget("NegativeBtn")->activeSelf());
  // Refilling an open dialog starts the show clip again.
  EXPECT_EQ(manager->popupHandler->anim->GetCurrentState().name, "PopupShow");
  Frames(30);
  EXPECT_NEAR(CentreX(Widget("PositiveBtn")), 540, 0.5f);
  // Were the old listener still attached, pressing OK would run the YES action as well and bring
  // the message back.
  EXPECT_EQ(manager->popupHandler->positiveBtn->onClick.listenerCount(), 1u) << "OK replaced YES";

  Click(Widget("PositiveBtn"));
  Frames(20);
  ASSERT_EQ(Popup(), nullptr);

  // The refilled dialog had hidden NO and moved the other button to the middle. A newly built one
  // must show none of that.
  ask();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(Widget("PositiveBtn")->activeSelf());
  EXPECT_TRUE(Widget("NegativeBtn")->activeSelf());
  Frames(30);
  EXPECT_NEAR(CentreX(Widget("PositiveBtn")), yesX, 0.5f);
  EXPECT_NEAR(CentreX(Widget("NegativeBtn")), noX, 0.5f);
  Click(Widget("NegativeBtn"));
  // The NO action only counts and never calls HidePopup, so the dialog stays open.
  EXPECT_EQ(noPresses, 1);
  EXPECT_NE(Popup(), nullptr) << "a press runs its action and nothing else";
}

TEST_F(PopupTest, HidingTwiceKeepsTheClipRunningAndHidingNothingIsHarmlessEvenWhilePaused) {
  manager->HidePopup();  // no dialog yet
  Time::SetTimeScale(0);  // a dialog over a paused board still animates
  ShowOk("INFO", "Saved.");
  Frames(30);
  manager->HidePopup();
  Frames(5);
  // The clip has run 5 frames here. Had the second HidePopup restarted it, one more frame would
  // leave its time below this value.
  const float t = manager->popupHandler->anim->GetCurrentState().time;
  manager->HidePopup();
  Frames(1);
  EXPECT_GT(manager->popupHandler->anim->GetCurrentState().time, t) << "the hide clip did not restart";
  Frames(20);
  EXPECT_EQ(Popup(), nullptr);
  manager->HidePopup();
  Frames(1);
  EXPECT_EQ(Popup(), nullptr);
  Time::SetTimeScale(1);
}

TEST_F(PopupTest, ASecondManagerRemovesItselfAndATemplateWithoutHandlerShowsNothingOnce) {
  GameObject* second = Instantiate(PopupManagerTemplate());
  Frames(1);
  EXPECT_EQ(PopupManager::Instance(), manager);
  (void)second;
  EXPECT_EQ(Engine::Get().FindObjectsOfType<PopupManager>(true).size(), 1u);

  int built = 0;
  // This template builds an object without a handler. Two calls to ShowPopup leave the count at 1,
  // so after the first failure the manager does not build it again.
  manager->popupPrefab = Template{"Broken", [&built](GameObject&) { ++built; }};
  ShowOk("ERROR", "x");
  ShowOk("ERROR", "y");
  EXPECT_EQ(built, 1);
  EXPECT_EQ(manager->popupHandler.get(), nullptr);
}
