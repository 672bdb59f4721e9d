// Keyboard and pad focus over the long level list: every level can be framed, in order, and
// the list scrolls to keep the framed level in view, wherever it opened.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "levels/LevelLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "services/Prefs.h"
#include "support/InjectInput.h"
#include "ui/LevelSelectionUI.h"

using namespace eng;
using namespace bubble;

class LevelListFocusTest : public MenuSceneTest {
 protected:
  // Level 1 is left as stored, so upTo = 1 changes nothing and gives the fresh state. The unlocks
  // are written after the scene has loaded, so the list is rebuilt first and then scrolled to the
  // level that is now current.
  void OpenWithUnlocked(int upTo) {
    engine->LoadSceneNow("LevelSelection");
    for (int n = 2; n <= upTo; ++n) Prefs::Instance()->SetLevelUnlockStatus(n, true);
    Screen()->UpdateLevelsList();
    Screen()->ScrollToCurrentLvl();
    Frames(2);
  }
  LevelSelectionUI* Screen() { return engine->FindObjectOfType<LevelSelectionUI>(); }
  // An empty string means that nothing is framed.
  std::string Focused() {
    Button* b = EventSystem::current()->focused();
    return b ? b->gameObject()->name : "";
  }
  // The framed button lies wholly inside the list's viewport.
  bool FocusedInView() {
    Button* b = EventSystem::current()->focused();
    if (!b) return false;
    const Rect v = UIScreenRect(Screen()->levelsScrollRect->viewportObject());
    const Rect r = UIScreenRect(b->gameObject());
    // Half a unit of slack at either edge absorbs rounding in the layout and scroll position.
    return r.y >= v.y - 0.5f && r.y + r.h <= v.y + v.h + 0.5f;
  }
};

TEST_F(LevelListFocusTest, TabAndTheDpadFrameEveryLevelInOrderAndTheListKeepsItInView) {
  struct Case {
    const char* data;
    int unlocked;
    bool dpad;
  };
  for (const Case c : {Case{"fresh data, Tab", 1, false}, Case{"all unlocked (opens at the end), Tab", 60, false},
                       Case{"all unlocked, D-pad", 60, true}}) {
    // The test framework has already run SetUp once and will run TearDown after the last case, so
    // tearing down first keeps the pairs balanced. The data folder belongs to the fixture object
    // and is shared by the cases, which is why the one needing fresh data comes first.
    TearDown();
    SetUp();
    OpenWithUnlocked(c.unlocked);
    const int total = LevelLoader::Instance()->TotalLevels();
    ASSERT_GT(total, 30) << "more levels than the list shows at once";
    auto next = [&] { c.dpad ? bctest::TapPad(*engine, *backend, PadButton::DpadDown) : PressKey(Key::Tab); };
    // With nothing framed yet, the first press lands on the back button, ahead of Level1. A full
    // cycle is therefore total + 1 stops, and the press after the last level returns to it.
    next();
    EXPECT_EQ(Focused(), "BackBtn") << c.data;
    for (int n = 1; n <= total; ++n) {
      next();
      ASSERT_EQ(Focused(), "Level" + std::to_string(n)) << c.data;
      EXPECT_TRUE(FocusedInView()) << c.data << ": level " << n << " framed out of view";
    }
    next();
    EXPECT_EQ(Focused(), "BackBtn") << c.data << ": the cycle closes";
  }
}

TEST_F(LevelListFocusTest, ShiftTabFromBackGoesToTheLastLevelAndEnterStartsAFramedLevel) {
  OpenWithUnlocked(60);
  PressKey(Key::Tab);
  ASSERT_EQ(Focused(), "BackBtn");
  InputEvent shift;
  shift.type = InputEvent::Type::KeyDown;
  shift.key = Key::Shift;
  // Shift goes down here and its release is sent only after the check, so the Tab in between,
  // pressed and released by PressKey, counts as Shift+Tab.
  backend->Inject(shift);
  PressKey(Key::Tab);
  const int total = LevelLoader::Instance()->TotalLevels();
  EXPECT_EQ(Focused(), "Level" + std::to_string(total));
  EXPECT_TRUE(FocusedInView());
  shift.type = InputEvent::Type::KeyUp;
  backend->Inject(shift);
  Frames(1);
  // Back to the top of the list with Tab, then Enter plays level 1.
  PressKey(Key::Tab);
  // The Tab before this one wraps from the last level to the back button; this one moves on to
  // Level1, which makes the list scroll from its end to its top.
  PressKey(Key::Tab);
  ASSERT_EQ(Focused(), "Level1");
  EXPECT_TRUE(FocusedInView());
  PressKey(Key::Enter);
  Frames(90);
  EXPECT_EQ(engine->currentSceneName(), "LevelBased");
  EXPECT_EQ(LevelLoader::Instance()->levelToStart, 1);
}
