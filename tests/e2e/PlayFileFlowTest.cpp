// Trying a designer's level file: restarts replay the file, and nothing of it is stored as
// the player's progress; the game's own levels and modes played after it count as always.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/RunBinary.h"
#include "platform/image/Png.h"

namespace {
const std::string kFast = " --headless --size 108x192 --seed 1";

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Three vermillion bubbles at the left of the top row; everything else empty.
void WriteThreeBubbleLevel(const std::string& path) {
  eng::Image img(8, 12);
  for (int x = 0; x < 3; ++x) img.SetPixel(x, 0, eng::Color32{213, 94, 0, 255});
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(eng::EncodePng(img, bytes, error)) << error;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(PlayFileFlow, PauseRestartReplaysTheFileAndAWinStoresNoUnlock) {
  TempDir dir;
  WriteThreeBubbleLevel(dir / "mine.png");
  // A shot straight up lands apart from the three; restart from the pause panel, then let
  // the built-in player clear the file.
  std::ofstream(dir / "s.txt") << "150 shoot 0\n"
                                  "250 dump " + dir / "shot.json" + "\n"
                                  "260 click PauseBtn\n"
                                  "300 click RestartBtn\n"
                                  "330 dump " + dir / "restarted.json" + "\n"
                                  "460 autoplay 10\n";
  RunResult r = RunBubblecomb("--play-file " + dir / "mine.png" + " --frames 1300 --data-dir " + dir / "data" +
                              " --script " + dir / "s.txt" + " --dump " + dir / "end.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string firstRow = "\"cells\":[[0,0,0,-1,-1,-1,-1,-1],[-1,-1,-1,-1,-1,-1,-1,-1]";
  const std::string shot = ReadText(dir / "shot.json");
  EXPECT_FALSE(Has(shot, firstRow)) << "the first shot did not change the board";
  EXPECT_TRUE(Has(shot, "\"totalMoves\":1"));
  const std::string restarted = ReadText(dir / "restarted.json");
  EXPECT_TRUE(Has(restarted, "\"scene\":\"LevelBased\""));
  EXPECT_TRUE(Has(restarted, firstRow)) << restarted.substr(0, 600);
  EXPECT_TRUE(Has(restarted, "\"totalMoves\":0"));

  const std::string end = ReadText(dir / "end.json");
  EXPECT_TRUE(Has(end, "\"active\":[\"GameWinUI\"]")) << end.substr(0, 400);
  EXPECT_FALSE(Has(end, "IsLevelUnlocked")) << "a tried file unlocked a level";
  EXPECT_TRUE(Has(end, "\"LaunchCounter\":1"));
  EXPECT_TRUE(Has(end, "{\"name\":\"NextLevelBtn\",\"active\":false")) << "a file has no next level to offer";
  EXPECT_TRUE(Has(end, "\"FileResultTxt\":\"Cleared in 1 shot.\""));
  // The banner's call, the first shot's landing and the bursts of the win were heard.
  for (const char* sound : {"\"ready\"", "\"land\"", "\"pop"}) EXPECT_TRUE(Has(end, sound)) << sound;
}

TEST(PlayFileFlow, LeavingTheFileForTheGamesOwnLevelsAndSurvivalStoresTheirProgressAgain) {
  TempDir dir;
  WriteThreeBubbleLevel(dir / "mine.png");
  std::string script = "150 click PauseBtn\n"
                       "200 click HomeBtn\n"
                       "300 click PlayBtn\n"
                       "400 click Level1\n"
                       "560 autoplay 60\n"
                       "2600 autoplay 0\n"
                       "2650 dump " + dir / "won.json" + "\n"
                       "2700 click HomeBtn\n"
                       "2850 click ModesBtn\n"
                       "2910 click SurvivalBtn\n"
                       "3170 autoplay 5\n"
                       "3670 autoplay 0\n";
  // Steep shots to either side pile up along the walls until the survival game is lost.
  for (int i = 0; i < 20; ++i) script += std::to_string(3720 + i * 70) + (i % 2 == 0 ? " shoot 60\n" : " shoot -60\n");
  std::ofstream(dir / "s.txt") << script;
  RunResult r = RunBubblecomb("--play-file " + dir / "mine.png" + " --frames 5300 --data-dir " + dir / "data" +
                              " --script " + dir / "s.txt" + " --dump " + dir / "end.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string won = ReadText(dir / "won.json");
  EXPECT_TRUE(Has(won, "\"active\":[\"GameWinUI\"]")) << won.substr(0, 400);
  EXPECT_TRUE(Has(won, "\"playingFile\":false"));
  EXPECT_TRUE(Has(won, "\"IsLevelUnlocked2\":1")) << "built-in level 1 won after the file unlocks level 2";
  const std::string end = ReadText(dir / "end.json");
  EXPECT_TRUE(Has(end, "\"scene\":\"Survival\""));
  EXPECT_TRUE(Has(end, "\"GameOverUI\"")) << end.substr(0, 400);
  EXPECT_TRUE(Has(end, "\"BestScore\":")) << "the survival game stored its best";
  EXPECT_FALSE(Has(end, "\"BestScore\":0"));
  EXPECT_FALSE(Has(end, "tries a level file")) << "nothing was refused after the file";
}
