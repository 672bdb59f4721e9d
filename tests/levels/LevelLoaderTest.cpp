/*
 * Runs the level catalogue against real files and scene changes: counting packaged levels, loading
 * them, unlocking, moving to the next level and the hold before play starts. The fixture points
 * the global asset root and data folder at temporary folders, and tests write small PNGs there for
 * the loader to read. The level total is worked out once and kept, so a test that changes files
 * afterwards has to recount. Unlock flags come from a Prefs component, which tests create only
 * when they need stored flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/ColorTable.h"
#include "content/UiTemplates.h"
#include "levels/LevelLoader.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/image/Png.h"
#include "platform/input/Input.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"
#include "support/EngineFixture.h"
#include "ui/GameUI.h"
#include "ui/PauseUI.h"

using namespace eng;
using namespace bubble;

// A catalogue over a temporary asset root and data folder, with the scenes it moves between.
class LevelLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot = Assets().Root();
    Assets().SetRoot(assets.path());
    std::filesystem::create_directories(assets / "Data/Levels");
    Application::SetPersistentDataPath(data.path());
    // Empty scenes are enough here: tests look at the scene's name, and the one that needs a board
    // registers its own builder.
    for (const char* s : {"MainMenu", "LevelSelection", "LevelBased", "Survival"}) Engine::Get().RegisterScene(s, [] {});
    GameObject* o = GameObject::Create("LevelLoader");
    auto* l = o->AddComponent<LevelLoader>();
    l->colorMappingsHolder = GameColorMappings();
    loader = l;
  }
  void TearDown() override {
    // The engine stops while the temporary folders are still in place; only then are the global
    // paths reset.
    EngineTest::TearDown();
    Assets().SetRoot(savedRoot);
    Application::SetPersistentDataPath("");
  }
  static void WriteLevel(const std::string& path) {
    Image img(8, 12);
    // One coloured pixel makes the image a level: it reads back as type 0 in row 0, column 0, and
    // the untouched pixels as -1. Without it the file would be refused as holding no level.
    img.SetPixel(0, 0, Color32{213, 94, 0, 255});
    std::string err;
    ASSERT_TRUE(SavePngFile(path, img, err)) << err;
  }
  void Package(std::initializer_list<int> levels) {
    for (int n : levels) WriteLevel(assets / ("Data/Levels/" + std::to_string(n) + ".png"));
  }
  bctest::TempDir assets, data;
  std::string savedRoot;
  LevelLoader* loader = nullptr;
};

TEST_F(LevelLoaderTest, CountsTheUnbrokenRunOfPackagedLevelsOnce) {
  Package({1, 2, 3, 5});
  EXPECT_EQ(loader->TotalLevels(), 3);
  std::filesystem::remove(assets / "Data/Levels/1.png");
  EXPECT_EQ(loader->TotalLevels(), 3) << "the count is kept";
  // A forced recount finds no level 1 and ends at once with 0. Loading does not go by the total,
  // so level 2 still opens.
  loader->CalculateTotalLevels();
  EXPECT_EQ(loader->TotalLevels(), 0);
  ASSERT_TRUE(loader->LoadLevel(2, false));
  EXPECT_EQ((*loader->LoadLevel(2, false))[0][0], 0);
  EXPECT_EQ((*loader->LoadLevel(2, false))[1][7], -1);
}

TEST_F(LevelLoaderTest, LastUnlockedLevelEndsAtTheFirstLockedOne) {
  Package({1, 2, 3, 4, 5});
  EXPECT_EQ(loader->LastUnlockedLvl(), 1) << "without preferences only level 1 is open";
  Prefs* prefs = GameObject::Create("Prefs")->AddComponent<Prefs>();
  // 4 stays locked, so the answer is 3 although 5 is open; opening 4 joins the two runs.
  for (int n : {2, 3, 5}) prefs->SetLevelUnlockStatus(n, true);
  EXPECT_EQ(loader->LastUnlockedLvl(), 3);
  prefs->SetLevelUnlockStatus(4, true);
  EXPECT_EQ(loader->LastUnlockedLvl(), 5);
  prefs->SetLevelUnlockStatus(1, false);
  EXPECT_EQ(loader->LastUnlockedLvl(), 0);

  loader->levelToStart = 5;
  prefs->SetLevelUnlockStatus(6, false);
  loader->UnlockNextLevel();  // the last level unlocks nothing
  EXPECT_FALSE(prefs->IsLevelUnlocked(6));
  // 0 means no level was started. Level 1, locked above, would be the next one and must stay
  // locked.
  loader->levelToStart = 0;
  loader->UnlockNextLevel();
  EXPECT_FALSE(prefs->IsLevelUnlocked(1));
}

// The menu reads the levels a few a frame; the count and the damaged ones are as one count's.
TEST_F(LevelLoaderTest, ACountSpreadOverFramesEndsAsOneCountAtOnce) {
  Package({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  std::string err;
  // Level 12 is no PNG, yet it must be counted: damage takes a level out of play, not out of the
  // total.
  ASSERT_TRUE(files::WriteAllBytes(assets / "Data/Levels/12.png", std::vector<uint8_t>{1, 2, 3}, err)) << err;
  loader->CountAhead();
  loader->Update();
  EXPECT_EQ(loader->levelsCounted, LevelLoader::kLevelsCountedPerFrame);
  // -1 marks a total not known yet; it is replaced only when the count is complete.
  EXPECT_EQ(loader->totalLevels, -1) << "not finished in one frame";
  for (int frame = 0; frame < 10; ++frame) loader->Update();
  EXPECT_EQ(loader->totalLevels, 20);
  EXPECT_FALSE(loader->countingAhead);
  EXPECT_EQ(loader->DamagedLevels().size(), 1u);
  EXPECT_TRUE(loader->IsLevelDamaged(12));

  loader->totalLevels = -1;  // as at the start of a run: the list opens half-way through the count
  loader->levelsCounted = 0;
  loader->CountAhead();
  loader->Update();
  EXPECT_EQ(loader->TotalLevels(), 20) << "the rest read at once when asked";
  loader->CountAhead();
  EXPECT_FALSE(loader->countingAhead) << "nothing left to count";
}

// The level list reads every flag at once: the same answers as asking level by level.
TEST_F(LevelLoaderTest, UnlockedLevelsReadAtOnceMatchTheOneByOneAnswers) {
  Package({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(loader->UnlockedLevels(), (std::vector<bool>{true, false, false, false, false, false}))
      << "without preferences only level 1 is open";
  Prefs* prefs = GameObject::Create("Prefs")->AddComponent<Prefs>();
  // Level and stored number. Only 1 counts as unlocked, and a missing entry is locked except for
  // level 1.
  const std::vector<std::vector<std::pair<int, int32_t>>> cases = {
      {},                                  // nothing stored: level 1 open by default
      {{2, 1}, {3, 1}, {5, 1}},            // a gap at 4
      {{1, 0}, {2, 1}},                    // level 1 closed by a stored 0
      {{4, 2}, {6, 1}, {7, 1}, {10, 1}},   // 2 is not on; levels past the last are not asked
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    prefs->Store().DeleteAll();
    // Written straight to the store, since SetLevelUnlockStatus is given a bool and could not put
    // a 2 there.
    for (const auto& kv : cases[c]) prefs->Store().SetInt(prefs->LevelKey(kv.first), kv.second);
    const std::vector<bool> all = loader->UnlockedLevels();
    ASSERT_EQ(all.size(), 6u) << c;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(all[static_cast<size_t>(n - 1)], prefs->IsLevelUnlocked(n)) << c << " " << n;
    // The expected answer is the run of open levels from 1. With 2, 3 and 5 stored it stops at 3;
    // with level 1 closed it is 0, whatever follows.
    int32_t last = 0;
    while (last < 6 && prefs->IsLevelUnlocked(last + 1)) ++last;
    EXPECT_EQ(loader->LastUnlockedLvl(), last) << c;
  }
}

TEST_F(LevelLoaderTest, NextLevelGoesOnThenBackToTheSelectionAndNowhereWithoutALevel) {
  Package({1, 2});
  loader->StartNextLevel();
  Frames(1);
  EXPECT_EQ(Engine::Get().currentSceneName(), "");
  loader->StartLevelsGame(1);
  Frames(1);
  loader->StartNextLevel();
  Frames(1);
  EXPECT_EQ(Engine::Get().currentSceneName(), "LevelBased");
  EXPECT_EQ(loader->levelToStart, 2);
  // 2 is the last level, so this goes to the selection and levelToStart keeps its value instead of
  // becoming 3.
  loader->StartNextLevel();
  Frames(1);
  EXPECT_EQ(Engine::Get().currentSceneName(), "LevelSelection");
  EXPECT_EQ(loader->levelToStart, 2);
}

TEST_F(LevelLoaderTest, AnEditorLevelThatCannotBeReadIsReportedAndAMissingBuiltInOneIsNot) {
  GameObject* popups = Instantiate(PopupManagerTemplate());
  Frames(1);
  // The second argument picks the source: false reads the packaged levels, true the editor's
  // folder under the data path. A packaged level that is absent fails without a log line or a
  // popup.
  EXPECT_FALSE(loader->LoadLevel(7, false));
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(popups->GetComponent<PopupManager>()->popup.get(), nullptr);

  EXPECT_FALSE(loader->LoadLevel(7, true));
  EXPECT_TRUE(Log::Contains("There was an error while loading the level.", true));
  PopupHandler* h = popups->GetComponent<PopupManager>()->popupHandler.get();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->headingTxt->text, "ERROR");
  EXPECT_EQ(h->msgTxt->text, "There was an error while loading the level.");
  EXPECT_EQ(h->positiveBtnTxt->text, "OK");
  EXPECT_FALSE(h->negativeBtn->gameObject()->activeSelf());
  h->positiveBtn->onClick.Invoke();
  EXPECT_TRUE(h->anim->IsPlaying("PopupHide"));

  // A file that is there but is no image counts as a failed read; a good one loads.
  std::string err;
  ASSERT_TRUE(files::CreateDirectory(data / "CreatedLevels", err)) << err;
  ASSERT_TRUE(files::WriteAllBytes(data / "CreatedLevels/8.png", std::vector<uint8_t>{'n', 'o', 'p', 'e'}, err));
  Log::Clear();
  EXPECT_FALSE(loader->LoadLevel(8, true));
  EXPECT_TRUE(Log::Contains("There was an error while loading the level.", true));
  WriteLevel(data / "CreatedLevels/9.png");
  Log::Clear();
  EXPECT_TRUE(loader->LoadLevel(9, true));
  EXPECT_FALSE(Log::Contains("error", true));
}

// One truncated level made the count stop there (levels 6-60 vanished without a word), and a
// damaged one started a board of no bubbles; 4096 x 2048 images took seconds to decode.
TEST_F(LevelLoaderTest, ADamagedLevelKeepsItsPlaceUnavailableWhileTheOthersStay) {
  Package({1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::vector<uint8_t> good;
  std::string err;
  ASSERT_TRUE(files::ReadAllBytes(assets / "Data/Levels/1.png", good, err)) << err;
  // A PNG begins with 8 signature bytes and a 25-byte header chunk, 33 in all. Width is at offset
  // 16 and height at 20, high byte first: 00 00 10 00 is 4096 and 00 00 08 00 is 2048. With no
  // pixel data behind it, the size has to be judged from the header.
  std::vector<uint8_t> huge(good.begin(), good.begin() + 33);  // a header claiming 4096 x 2048, then nothing
  huge[16] = 0, huge[17] = 0, huge[18] = 0x10, huge[19] = 0, huge[20] = 0, huge[21] = 0, huge[22] = 0x08, huge[23] = 0;
  Image small(8, 2), blank(8, 12);
  std::vector<uint8_t> smallPng, blankPng;
  ASSERT_TRUE(EncodePng(small, smallPng, err) && EncodePng(blank, blankPng, err)) << err;
  struct Case {
    int level;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {2, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "truncated"},
      {3, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, "not a PNG"},
      {4, smallPng, "the image is 8 x 2 pixels; a level is 8 x 12"},
      {5, huge, "the image is 4096 x 2048 pixels; a level is 8 x 12"},
      {6, blankPng, "it holds no level"},
      {7, {}, "not a PNG"},
  };
  for (const auto& c : cases)
    ASSERT_TRUE(files::WriteAllBytes(assets / ("Data/Levels/" + std::to_string(c.level) + ".png"), c.bytes, err));
  // Keeps the expected errors off the console; they are still recorded, as the checks below need.
  Log::SetEcho(false);
  EXPECT_EQ(loader->TotalLevels(), 9);
  Log::SetEcho(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(loader->IsLevelDamaged(c.level));
    EXPECT_NE(loader->DamagedLevels().at(c.level).find(c.says), std::string::npos) << loader->DamagedLevels().at(c.level);
    EXPECT_TRUE(Log::Contains("Level " + std::to_string(c.level) + " (Data/Levels/" + std::to_string(c.level) +
                              ") cannot be played: ", true));
    EXPECT_FALSE(loader->LoadLevel(c.level, false));
  }
  EXPECT_EQ(loader->DamagedLevels().size(), std::size(cases));
  EXPECT_TRUE(loader->LoadLevel(8, false));

  // Winning level 1 opens the damaged ones after it and the first good one; next skips them.
  Prefs* prefs = GameObject::Create("Prefs")->AddComponent<Prefs>();
  loader->StartLevelsGame(1);
  Frames(1);
  // From 1 the unlocking runs through the damaged 2 to 7 and ends at 8, the first playable one, so
  // 9 stays locked.
  loader->UnlockNextLevel();
  for (int n = 2; n <= 8; ++n) EXPECT_TRUE(prefs->IsLevelUnlocked(n)) << n;
  EXPECT_FALSE(prefs->IsLevelUnlocked(9));
  loader->StartNextLevel();
  Frames(1);
  EXPECT_EQ(loader->levelToStart, 8);
}

TEST_F(LevelLoaderTest, LevelNumbersAreValidFromOne) {
  // No level is packaged here, so a number's validity does not depend on how many exist.
  EXPECT_FALSE(LevelLoader::IsLevelNumberValid(0));
  EXPECT_EQ(LevelLoader::InvalidLvlNumberReason(0), "Level number must be a number greater than 0");
  EXPECT_EQ(LevelLoader::InvalidLvlNumberReason(-4), "Level number must be a number greater than 0");
  EXPECT_TRUE(LevelLoader::IsLevelNumberValid(1));
  EXPECT_EQ(LevelLoader::InvalidLvlNumberReason(1), "Level number is valid");
}

TEST_F(LevelLoaderTest, APlaySceneHoldsTheBoardStillForTwoRealSecondsWhileTheReadyEffectShows) {
  int fxMade = 0;
  // The counter goes up whenever the effect is instantiated, so fxMade tells both whether and how
  // often it was shown.
  loader->readyFXPrefab = Template{"ReadyFX", [&fxMade](GameObject&) { ++fxMade; }};
  // The HUD holds the board still meanwhile (the catalogue finds it as the scene's ReadyHold).
  Engine::Get().RegisterScene("LevelBased", [] { BuildGameHud(BuildBoardScene(), HudMode::Puzzle); });
  Engine::Get().LoadSceneNow("MainMenu");
  Frames(40);
  EXPECT_EQ(fxMade, 0) << "menus show no ready effect";

  loader->StartLevelsGame(1);
  Frames(1);
  auto* board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->IsGamePaused());
  // Game time stands still here, so the delay and the hold must run on real time.
  EXPECT_EQ(Time::timeScale(), 0);
  // 29 frames at 60 a second are just under half a second; the next 4 pass it, and 100 more pass
  // the two seconds.
  Frames(28);
  EXPECT_EQ(fxMade, 0);
  Frames(4);  // past half a second of real time
  EXPECT_EQ(fxMade, 1);
  EXPECT_TRUE(board->IsGamePaused());
  Frames(100);
  EXPECT_FALSE(board->IsGamePaused());
  EXPECT_EQ(Time::timeScale(), 1);

  // A pause panel opened during the effect keeps the board paused after it: its resume starts it.
  loader->RestartLevel();
  Frames(10);
  // The restart built a new scene, so the board and HUD are looked up again.
  board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  GameUI* hud = Engine::Get().FindObjectOfType<GameUI>();
  ASSERT_NE(hud, nullptr);
  hud->PauseBtn_OnClick();
  // 150 frames outlast the two-second hold, so what still pauses the board is the panel.
  Frames(150);
  EXPECT_TRUE(board->IsGamePaused());
  EXPECT_TRUE(hud->pauseUI->IsShown());

  // So does leaving the window or the page during the effect.
  hud->pauseUI->ResumeBtn_OnClick();
  loader->RestartLevel();
  Frames(10);
  board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  hud = Engine::Get().FindObjectOfType<GameUI>();
  InputEvent hidden;
  hidden.type = InputEvent::Type::Hidden;
  backend->Inject(hidden);
  Frames(150);
  EXPECT_TRUE(board->IsGamePaused());
  EXPECT_TRUE(hud->pauseUI->IsShown());

  Engine::Get().RegisterScene("Survival", [] {});  // a play scene without a board
  loader->StartSurvivalGame();
  Frames(40);
  // One effect for the first start, one for either restart and one for survival, which shows it
  // even without a board.
  EXPECT_EQ(fxMade, 4);
}
