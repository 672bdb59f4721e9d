// The real binary, driven from its command line as users, designers and scripts drive it.
#include <gtest/gtest.h>

#include "e2e/RunBinary.h"
#include <set>

#include "platform/image/Png.h"

TEST(CommandLine, BadInputExitsWithCodeTwoAndOneClearLine) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--frames abc", "--frames needs a whole number"},
      {"--frames", "--frames needs a value"},
      {"--seed -4", "--seed needs a whole number"},
      {"--screenshot 12", "--screenshot needs FRAME:FILE"},
      {"--headless --script /nonexistent/script.txt", "the script /nonexistent/script.txt does not exist"},
      {"--headless --play-file /nonexistent/level.png", "does not exist"},
      {"--headless --scene NoSuchScene --frames 1", "there is no scene named 'NoSuchScene'"},
  };
  for (const auto& c : cases) {
    RunResult r = RunBubblecomb(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << " said: " << r.output;
  }
}

TEST(CommandLine, BadScriptLineIsRefusedWithItsLineNumber) {
  TempDir dir;
  {
    std::ofstream s(dir / "s.txt");
    s << "# a comment\n5 touch down 0 10 10\nabc quit\n";
  }
  RunResult r = RunBubblecomb("--headless --frames 2 --script " + dir / "s.txt");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
}

TEST(CommandLine, HelpAndVersion) {
  RunResult h = RunBubblecomb("--help");
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_NE(h.output.find("--screenshot FRAME:FILE"), std::string::npos);
  RunResult v = RunBubblecomb("--version");
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.output.rfind("bubblecomb ", 0), 0u);
}

TEST(CommandLine, HeadlessDemoWritesAPictureAndADump) {
  TempDir dir;
  RunResult r = RunBubblecomb("--headless --scene Demo --frames 120 --seed 3 --data-dir " + dir / "data" +
                              " --screenshot 60:" + dir / "shot.png" + " --dump " + dir / "out.json");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  eng::Image img;
  std::string err;
  ASSERT_TRUE(eng::LoadPngFile(dir / "shot.png", img, err)) << err;
  EXPECT_EQ(img.width(), 540);
  EXPECT_EQ(img.height(), 960);
  // A real picture: many distinct colours, not a blank frame.
  std::set<uint32_t> colours;
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7) {
      eng::Color32 c = img.GetPixel(x, y);
      colours.insert((c.r << 16) | (c.g << 8) | c.b);
    }
  EXPECT_GT(colours.size(), 100u);
  std::string dump = ReadText(dir / "out.json");
  EXPECT_NE(dump.find("\"frame\":120"), std::string::npos);
  EXPECT_NE(dump.find("\"scene\":\"Demo\""), std::string::npos);
  EXPECT_NE(dump.find("\"name\":\"Launcher\""), std::string::npos);
}

TEST(CommandLine, SameScriptAndSeedGiveTheSameDump) {
  TempDir dir;
  {
    std::ofstream s(dir / "s.txt");
    s << "10 touch down 0 300 600\n20 touch move 0 700 500\n40 touch up 0 700 500\n60 dump " << dir / "mid.json" << "\n";
  }
  std::string args = "--headless --scene Demo --frames 90 --seed 11 --data-dir " + dir / "data" + " --script " +
                     dir / "s.txt" + " --dump ";
  ASSERT_EQ(RunBubblecomb(args + dir / "a.json").exitCode, 0);
  std::string midA = ReadText(dir / "mid.json");
  ASSERT_EQ(RunBubblecomb(args + dir / "b.json").exitCode, 0);
  EXPECT_EQ(ReadText(dir / "a.json"), ReadText(dir / "b.json"));
  EXPECT_EQ(midA, ReadText(dir / "mid.json"));
  EXPECT_NE(midA.find("\"frame\":61"), std::string::npos);
}

TEST(CommandLine, OpensAWindowUnderAVirtualDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  RunResult r = RunBubblecomb("--scene Demo --frames 30 --data-dir " + dir / "data" + " --screenshot 20:" + dir / "win.png",
                              "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  eng::Image img;
  std::string err;
  ASSERT_TRUE(eng::LoadPngFile(dir / "win.png", img, err)) << err;
  EXPECT_EQ(img.width(), 540);
}

TEST(CommandLine, ScriptedClicksAndTypingReachTheDemoWidgets) {
  TempDir dir;
  {
    std::ofstream s(dir / "s.txt");
    s << "70 click NameField\n75 text Ada\n90 click SoundBtn\n";
  }
  RunResult r = RunBubblecomb("--headless --scene Demo --frames 100 --data-dir " + dir / "data" + " --script " +
                              dir / "s.txt" + " --dump " + dir / "d.json");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string dump = ReadText(dir / "d.json");
  EXPECT_NE(dump.find("\"sounds\":[\"btn\"]"), std::string::npos) << dump.substr(0, 400);
  // A click on a name that is not on screen is a script error, and says so.
  {
    std::ofstream s(dir / "bad.txt");
    s << "5 click NoSuchButton\n";
  }
  RunResult bad = RunBubblecomb("--headless --scene Demo --frames 10 --data-dir " + dir / "data" + " --script " + dir / "bad.txt");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("no active UI element named 'NoSuchButton'"), std::string::npos) << bad.output;
}

TEST(CommandLine, BoardSceneDumpShowsTheBoardAndThePreferences) {
  TempDir dir;
  std::string args = "--headless --scene Board --level 1 --frames 30 --seed 5 --data-dir " + dir / "data" + " --dump ";
  ASSERT_EQ(RunBubblecomb(args + dir / "a.json").exitCode, 0);
  std::string a = ReadText(dir / "a.json");
  for (const char* key : {"\"numberOfRows\":12", "\"numberOfColumns\":8", "\"rowOffset\":0", "\"cells\":[[0,0,1,1,2,2,0,0]",
                          "\"score\":0", "\"isGameOver\":false", "\"canShootBubble\":true", "\"totalMoves\":0",
                          "\"firstBubblePosition\":[", "\"walls\":[", "\"LaunchCounter\":1", "\"SoundState\":1"})
    EXPECT_NE(a.find(key), std::string::npos) << key << " missing in " << a.substr(a.find("\"board\""), 600);
  // The store lives in the data folder: a second run counts a second launch.
  ASSERT_EQ(RunBubblecomb(args + dir / "b.json").exitCode, 0);
  EXPECT_NE(ReadText(dir / "b.json").find("\"LaunchCounter\":2"), std::string::npos);
}
