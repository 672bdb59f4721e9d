/*
 * Checks the level selection screen against stored unlocks: how each level is drawn, where the
 * list opens and what a press does. OpenWith loads the scene, stores the unlocks and runs the
 * frames in which the list appears; the helpers then read buttons by level number. The current
 * level is the last one in the unbroken run of unlocked levels from level 1, and it decides both
 * the highlighted background and the scroll position. Presses are judged by the sound played and
 * the scene reached once the transition has settled.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "levels/LevelLoader.h"
#include "platform/storage/Assets.h"
#include "platform/storage/TestTempDir.h"
#include "platform/ui/ScrollRect.h"
#include "services/Prefs.h"
#include "ui/LevelItem.h"
#include "ui/LevelSelectionUI.h"

using namespace eng;
using namespace bubble;

class LevelSelectionTest : public MenuSceneTest {
 protected:
  // Boots the scene with the given levels stored unlocked on top of a fresh install.
  void OpenWith(std::vector<std::pair<int, bool>> unlocks) {
    // The order matters: the unlocks go in after the load but before the first frame, so the list
    // shown after these two frames already reflects them.
    engine->LoadSceneNow("LevelSelection");
    for (auto [n, on] : unlocks) Prefs::Instance()->SetLevelUnlockStatus(n, on);
    Frames(2);
  }
  LevelSelectionUI* Screen() { return engine->FindObjectOfType<LevelSelectionUI>(); }
  // Buttons replaced by a rebuild can remain children until the frame ends, so destroyed and
  // inactive ones are left out of the count.
  std::vector<GameObject*> Buttons() {
    std::vector<GameObject*> out;
    for (GameObject* c : Screen()->levelsList->transform().children())
      if (c->activeSelf() && !c->destroyed()) out.push_back(c);
    return out;
  }
  GameObject* Button(int n) { return Child(Screen()->levelsList.get(), ("Level" + std::to_string(n)).c_str()); }
  std::string Label(int n) { return Button(n)->GetComponent<LevelItem>()->levelNumberTxt->text; }
  SpritePtr Bg(int n) { return Button(n)->GetComponent<LevelItem>()->bgImage->sprite; }
  int Total() { return LevelLoader::Instance()->TotalLevels(); }
  float Position() { return Screen()->levelsScrollRect->verticalNormalizedPosition(); }
};

TEST_F(LevelSelectionTest, FreshInstallShowsLevelOneCurrentTheRestLockedAtTheTop) {
  OpenWith({});
  const int total = Total();
  ASSERT_GT(total, 4);  // more than one row of packaged levels
  ASSERT_EQ(static_cast<int>(Buttons().size()), total);
  EXPECT_EQ(Label(1), "1");
  EXPECT_EQ(Bg(1), Screen()->selectedLvlBG);
  for (int n = 2; n <= total; ++n) {
    EXPECT_EQ(Label(n), "") << n;
    EXPECT_EQ(Bg(n), Screen()->lockedLvlBG) << n;
  }
  // The scroll position runs from 1 at the top to 0 at the bottom.
  EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(LevelSelectionTest, AGapEndsTheCurrentRunButLaterUnlockedLevelsStayPlayable) {
  // Level 4 stays locked, so the run from level 1 ends at 3 and that level is marked current.
  // Level 5 is drawn as plainly unlocked and can still be started.
  OpenWith({{2, true}, {3, true}, {5, true}});
  EXPECT_EQ(Bg(1), Screen()->unlockedLvlBG);
  EXPECT_EQ(Label(2), "2");
  EXPECT_EQ(Bg(3), Screen()->selectedLvlBG);
  EXPECT_EQ(Label(3), "3");
  EXPECT_EQ(Bg(4), Screen()->lockedLvlBG);
  EXPECT_EQ(Label(4), "");
  EXPECT_EQ(Bg(5), Screen()->unlockedLvlBG);
  EXPECT_EQ(Label(5), "5");

  Click(Button(5));
  SettleTransition();
  EXPECT_EQ(engine->currentSceneName(), "LevelBased");
  EXPECT_EQ(LevelLoader::Instance()->levelToStart, 5);
}

TEST_F(LevelSelectionTest, ALockedLevelPlaysTheErrorSoundAndStays) {
  OpenWith({});
  // Taken before the press, so the later check shows that a refused press adds no ordinary click
  // sound to the error sound.
  const int clicks = Played("btn");
  Click(Button(2));
  SettleTransition();
  EXPECT_EQ(Played("error"), 1);
  EXPECT_EQ(Played("btn"), clicks);
  EXPECT_EQ(engine->currentSceneName(), "LevelSelection");
}

TEST_F(LevelSelectionTest, TheUnlockIsReadAtThePressNotFromTheList) {
  OpenWith({});
  // Stored after the list was drawn and without a rebuild, so the button's look and the saved
  // state disagree; the press has to follow the saved state.
  Prefs::Instance()->SetLevelUnlockStatus(2, true);
  Click(Button(2));  // still drawn locked
  SettleTransition();
  EXPECT_EQ(Played("error"), 0);
  EXPECT_EQ(engine->currentSceneName(), "LevelBased");
}

TEST_F(LevelSelectionTest, LevelOneStoredLockedMarksNoCurrentLevelAndOpensAtTheTop) {
  OpenWith({{1, false}});
  // With level 1 locked the run of unlocked levels is empty, so no button may carry the current
  // background and the list falls back to the top.
  for (int n = 1; n <= Total(); ++n) EXPECT_NE(Bg(n), Screen()->selectedLvlBG) << n;
  EXPECT_EQ(Bg(1), Screen()->lockedLvlBG);
  EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(LevelSelectionTest, OpensScrolledToTheCurrentRow) {
  // Ten rows of four, more than the screen holds.
  struct Case {
    int lastUnlocked;
    float position;
  };
  // With 40 levels in rows 0 to 9, level 13 is in row (13 - 1) / 4 = 3, which gives 1 - 3/9, about
  // 0.667. Level 4 is in row 0 and gives 1; level 40 is in row 9 and gives 0. The cases share one
  // data folder, so they must go from fewer unlocks to more.
  for (Case c : {Case{4, 1}, Case{13, 1 - 3.0f / 9}, Case{40, 0}}) {  // unlocks only grow
    SCOPED_TRACE(c.lastUnlocked);
    engine->LoadSceneNow("LevelSelection");
    // Overrides the packaged count before the first frame, so the expected positions don't depend
    // on how many levels ship.
    LevelLoader::Instance()->totalLevels = 40;
    for (int n = 1; n <= c.lastUnlocked; ++n) Prefs::Instance()->SetLevelUnlockStatus(n, true);
    Frames(2);
    EXPECT_EQ(Bg(c.lastUnlocked), Screen()->selectedLvlBG);
    EXPECT_NEAR(Position(), c.position, 1e-3f);
  }
}

TEST_F(LevelSelectionTest, ScrollPositionForTheCurrentRow) {
  struct Case {
    int current, total, columns;
    float position;
  };
  // Position is 1 - row / last row, counted from 0: for level 13 of 20 the row is 12 / 4 = 3 and
  // the last row 19 / 4 = 4, giving 0.25. A single row or a column count of 0 would mean dividing
  // by zero, so those cases expect the top.
  const Case cases[] = {
      {13, 20, 4, 0.25f},  // row 3 of rows 0..4
      {20, 20, 4, 0.0f},   // last row: bottom
      {1, 20, 4, 1.0f},    // first row: top
      {0, 20, 4, 1.0f},    // no current level
      {3, 3, 4, 1.0f},     // one row: top
      {0, 0, 4, 1.0f},     // no levels: top
      {5, 20, 0, 1.0f},    // no column count
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LevelSelectionUI::ScrollPositionFor(c.current, c.total, c.columns), c.position)
        << c.current << " of " << c.total;
}

TEST_F(LevelSelectionTest, RebuildingReplacesTheButtons) {
  OpenWith({});
  Screen()->UpdateLevelsList();
  // No frame has run since the rebuild, so this counts live buttons only. After the next frame the
  // raw child count must match too, which shows that the old buttons are really gone.
  EXPECT_EQ(static_cast<int>(Buttons().size()), Total());
  Frames(1);
  EXPECT_EQ(Screen()->levelsList->transform().childCount(), Total());
}

TEST_F(LevelSelectionTest, BackButtonAndEscapeLeadToTheMainMenu) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "BackBtn");
    OpenWith({});
    // The list of played sounds may already hold clicks, so the press is measured as a difference
    // of one.
    const int clicks = Played("btn");
    if (escape)
      PressKey(Key::Escape);
    else
      Click(Obj("LevelSelectionCanvas/LevelSelection/BackBtn"));
    EXPECT_EQ(Played("btn"), clicks + 1);
    SettleTransition();
    EXPECT_EQ(engine->currentSceneName(), "MainMenu");
  }
}

// A damaged packaged level keeps its place in the list, unavailable, and the rest stay.
TEST_F(LevelSelectionTest, ADamagedLevelIsShownUnavailableAndCannotBeChosen) {
  namespace fs = std::filesystem;
  const std::string real = Assets().Root();
  bctest::TempDir root;  // the packaged assets, with level 3 cut short
  // Data is not linked but built anew with copies of the levels. Through a link, the resize below
  // would cut the real packaged file.
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != "Data") fs::create_symlink(e.path(), root / e.path().filename().string());
  fs::create_directories(root / "Data/Levels");
  for (const auto& e : fs::directory_iterator(fs::path(real) / "Data/Levels"))
    fs::copy_file(e.path(), root / ("Data/Levels/" + e.path().filename().string()));
  // Forty bytes keep a PNG's 8-byte signature and 25-byte header chunk but no complete chunk after
  // them, so there is no image data to decode.
  fs::resize_file(root / "Data/Levels/3.png", 40);
  Assets().SetRoot(root.path());
  Log::SetEcho(false);
  // Level 3 is stored as unlocked, so the damage alone has to make it unavailable. The log echo is
  // off meanwhile because an error is expected; the message is still recorded and checked below.
  OpenWith({{2, true}, {3, true}, {4, true}});
  Log::SetEcho(true);
  // The asset root outlives this test's temporary folder, so it is put back as soon as the list
  // has been built.
  Assets().SetRoot(real);
  const int total = Total();
  EXPECT_GT(total, 4) << "the levels after the damaged one stay";
  EXPECT_EQ(static_cast<int>(Buttons().size()), total);
  EXPECT_TRUE(Log::Contains("Level 3 (Data/Levels/3) cannot be played", true));
  EXPECT_EQ(Label(3), "X");
  EXPECT_EQ(Bg(3), Screen()->lockedLvlBG);
  EXPECT_EQ(Label(4), "4");
  Click(Button(3));
  SettleTransition();
  EXPECT_EQ(Played("error"), 1);
  EXPECT_EQ(engine->currentSceneName(), "LevelSelection");
}
