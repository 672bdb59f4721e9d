// Whole games through the real binary: scripted input from the first screen to the end, and
// the stored preferences seen again by a second run on the same data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/RunBinary.h"

namespace {
// Small frames keep these long runs quick; the game plays the same at any size.
const std::string kFast = " --headless --size 108x192 --seed 1";

void WriteScript(const std::string& path, const std::string& text) {
  std::ofstream s(path);
  s << text;
}

bool Has(const std::string& dump, const std::string& what) { return dump.find(what) != std::string::npos; }

// Steep shots to either side, one every 70 frames: they pile up along the walls until the
// bubbles reach the losing line. Their taps land beside the game-over panel, never on it.
std::string LosingShots(int firstFrame, int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += std::to_string(firstFrame + i * 70) + (i % 2 == 0 ? " shoot 60\n" : " shoot -60\n");
  return s;
}
}  // namespace

TEST(GameFlow, AutoplayedPuzzleLevelEndsOnTheWinPanelAndUnlocksTheNext) {
  TempDir dir;
  // Aim at the left wall for a moment (no shot: the touch is cancelled), then let the
  // built-in player clear the level.
  WriteScript(dir / "s.txt",
              "150 touch down 0 41 1459\n"
              "165 touch move 0 45 1450\n"
              "170 screenshot " + dir / "guide.png" + "\n"
              "175 touch cancel 0 45 1450\n"
              "200 autoplay 80\n");
  RunResult r = RunBubblecomb("--level 1 --frames 2600 --data-dir " + dir / "data" + " --script " + dir / "s.txt" +
                              " --screenshot 60:" + dir / "start.png" + " --dump " + dir / "d.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string d = ReadText(dir / "d.json");
  EXPECT_TRUE(Has(d, "\"active\":[\"GameWinUI\"]")) << d.substr(0, 300);
  EXPECT_TRUE(Has(d, "\"IsLevelUnlocked2\":1"));
  EXPECT_TRUE(Has(d, "\"cells\":[[-1,-1,-1,-1,-1,-1,-1,-1]"));  // the top row is clear
  EXPECT_FALSE(Has(d, "\"score\":0,"));
  EXPECT_TRUE(Has(d, "\"win\""));  // the win jingle was played
  EXPECT_TRUE(std::filesystem::exists(dir / "guide.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "start.png"));
}

// The careful player plays through the same input path, named on the command line or in the
// script; with the same seed its game repeats to the same board.
TEST(GameFlow, AutoplayAsACarefulPlayerClearsTheFirstLevelTheSameWayTwice) {
  struct Case {
    const char* options;
    const char* command;
  } cases[] = {
      {" --player person --aim-error 2.5", "200 autoplay 80\n"},
      {"", "200 autoplay 80 person 2.5\n"},
  };
  std::string first;
  for (const Case& c : cases) {
    TempDir dir;
    WriteScript(dir / "s.txt", c.command);
    RunResult r = RunBubblecomb("--level 1 --frames 2600 --data-dir " + dir / "data" + " --script " + dir / "s.txt" +
                                " --dump " + dir / "d.json" + kFast + c.options);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string d = ReadText(dir / "d.json");
    EXPECT_TRUE(Has(d, "\"active\":[\"GameWinUI\"]")) << c.command << d.substr(0, 300);
    const std::string board = d.substr(d.find("\"board\""), 400);
    if (first.empty()) first = board;
    EXPECT_EQ(board, first) << "the same seed and the same player play the same game";
  }
}

TEST(GameFlow, FromTheMainMenuThroughALevelHomeSettingsAndSurvivalToGameOver) {
  TempDir dir;
  WriteScript(dir / "flow.txt",
              "100 click PlayBtn\n"
              "200 click Level1\n"
              "360 autoplay 60\n"
              "2400 autoplay 0\n"
              "2450 click NextLevelBtn\n"
              "2700 click PauseBtn\n"
              "2760 click HomeBtn\n"
              "2900 click SettingsBtn\n"
              "2960 click SoundBtn\n"
              "3000 click CloseBtn\n"
              "3080 click ModesBtn\n"
              "3140 click SurvivalBtn\n"
              "3400 autoplay 5\n"
              "3900 autoplay 0\n"
              + LosingShots(3950, 20) +
              "2600 dump " + dir / "level2.json" + "\n"
              "2990 dump " + dir / "settings.json" + "\n");
  RunResult r = RunBubblecomb("--frames 5400 --data-dir " + dir / "data" + " --script " + dir / "flow.txt" +
                              " --dump " + dir / "end.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string level2 = ReadText(dir / "level2.json");
  EXPECT_TRUE(Has(level2, "\"scene\":\"LevelBased\""));
  EXPECT_TRUE(Has(level2, "\"levelToStart\":2"));
  EXPECT_TRUE(Has(level2, "\"totalMoves\":0"));
  std::string settings = ReadText(dir / "settings.json");
  EXPECT_TRUE(Has(settings, "\"scene\":\"MainMenu\""));
  EXPECT_TRUE(Has(settings, "\"SettingsPanel\""));
  std::string end = ReadText(dir / "end.json");
  EXPECT_TRUE(Has(end, "\"scene\":\"Survival\""));
  EXPECT_TRUE(Has(end, "\"GameOverUI\"")) << end.substr(0, 400);
  EXPECT_TRUE(Has(end, "\"IsLevelUnlocked2\":1"));
  EXPECT_TRUE(Has(end, "\"SoundState\":0"));
  EXPECT_TRUE(Has(end, "\"MusicState\":0"));
  EXPECT_TRUE(Has(end, "\"LaunchCounter\":1"));
  EXPECT_TRUE(Has(end, "\"BestScore\":"));
  EXPECT_FALSE(Has(end, "\"BestScore\":0"));

  // A second run on the same folder: one more launch, and the unlocks and switches kept.
  RunResult again = RunBubblecomb("--frames 30 --data-dir " + dir / "data" + " --dump " + dir / "again.json" + kFast);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  std::string a = ReadText(dir / "again.json");
  EXPECT_TRUE(Has(a, "\"LaunchCounter\":2"));
  EXPECT_TRUE(Has(a, "\"IsLevelUnlocked2\":1"));
  EXPECT_TRUE(Has(a, "\"SoundState\":0"));
}

TEST(GameFlow, EscapePausesAPlaySceneAndResumesIt) {
  TempDir dir;
  WriteScript(dir / "s.txt", "200 key escape\n240 dump " + dir / "paused.json" + "\n260 key escape\n");
  RunResult r = RunBubblecomb("--level 1 --frames 330 --data-dir " + dir / "data" + " --script " + dir / "s.txt" +
                              " --dump " + dir / "end.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string paused = ReadText(dir / "paused.json");
  EXPECT_TRUE(Has(paused, "\"active\":[\"PauseUI\"]"));
  EXPECT_TRUE(Has(paused, "\"timeScale\":0"));
  std::string end = ReadText(dir / "end.json");
  EXPECT_TRUE(Has(end, "\"active\":[]"));
  EXPECT_TRUE(Has(end, "\"timeScale\":1"));
}

TEST(GameFlow, LeavingTheWindowPausesALevelAndAnotherLeaveKeepsItPaused) {
  TempDir dir;
  // A second leave while the panel is up must not resume; the menu ignores a leave.
  WriteScript(dir / "s.txt", "200 hide\n240 dump " + dir / "paused.json" + "\n260 hide\n320 dump " + dir / "still.json" + "\n");
  RunResult r = RunBubblecomb("--level 1 --frames 330 --data-dir " + dir / "data" + " --script " + dir / "s.txt" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* name : {"paused.json", "still.json"}) {
    std::string d = ReadText(dir / name);
    EXPECT_TRUE(Has(d, "\"active\":[\"PauseUI\"]")) << name;
    EXPECT_TRUE(Has(d, "\"timeScale\":0")) << name;
  }
  WriteScript(dir / "menu.txt", "60 hide\n");
  RunResult menu = RunBubblecomb("--frames 120 --data-dir " + dir / "data" + " --script " + dir / "menu.txt" +
                                 " --dump " + dir / "menu.json" + kFast);
  ASSERT_EQ(menu.exitCode, 0) << menu.output;
  EXPECT_TRUE(Has(ReadText(dir / "menu.json"), "\"scene\":\"MainMenu\""));
}

TEST(GameFlow, ATapWhileTheLevelListFadesInStartsTheLevel) {
  // Play at 100 covers the menu for 0.28 s; the list is there behind the cover from frame 122,
  // which stays 0.15 s and then fades for 0.3 s, until about frame 148. A tap then reaches the
  // list (and the level's own transition waits for the cover to be gone).
  for (int frame : {123, 135, 145}) {
    SCOPED_TRACE(frame);
    TempDir dir;
    WriteScript(dir / "s.txt", "100 click PlayBtn\n" + std::to_string(frame) + " click Level1\n");
    RunResult r = RunBubblecomb("--frames 320 --data-dir " + dir / "data" + " --script " + dir / "s.txt" +
                                " --dump " + dir / "d.json" + kFast);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(ReadText(dir / "d.json"), "\"scene\":\"LevelBased\"")) << r.output;
  }
}

TEST(GameFlow, PlayFileLaysOutADesignersImageAndRefusesBadOnes) {
  TempDir dir;
  std::filesystem::copy_file(BC_SOURCE_ASSET_DIR "/Data/Levels/4.png", dir / "mine.png");
  RunResult r = RunBubblecomb("--play-file " + dir / "mine.png" + " --frames 60 --data-dir " + dir / "data" +
                              " --dump " + dir / "d.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string d = ReadText(dir / "d.json");
  EXPECT_TRUE(Has(d, "\"scene\":\"LevelBased\""));
  EXPECT_FALSE(Has(d, "\"cells\":[[-1,-1,-1,-1,-1,-1,-1,-1]")) << "the board stayed empty";

  WriteScript(dir / "notapng.png", "hello");
  RunResult bad = RunBubblecomb("--play-file " + dir / "notapng.png" + " --frames 5" + kFast);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(Has(bad.output, "cannot play")) << bad.output;
  std::filesystem::copy_file(BC_SOURCE_ASSET_DIR "/sprites/icon_star.png", dir / "icon.png");
  RunResult wrongSize = RunBubblecomb("--play-file " + dir / "icon.png" + " --frames 5" + kFast);
  EXPECT_EQ(wrongSize.exitCode, 2);
  EXPECT_TRUE(Has(wrongSize.output, "a level is 8 x 12")) << wrongSize.output;
}
