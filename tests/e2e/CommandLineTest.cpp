// The real binary, driven from its command line as users, designers and scripts drive it.
#include <gtest/gtest.h>

#include "e2e/RunBinary.h"
#include <set>

#include "platform/image/Png.h"

// Each test runs the game through RunBubblecomb, or through RunCommand when a shell script has to
// surround it, and judges it from outside by its exit code, its printed output and the files it
// leaves. JSON dumps are searched as plain text, while screenshots and the window dump are decoded
// and compared as pixels. Tests that need files work in their own TempDir, so stored data carries
// over only between runs that name the same data folder. Exit code 2 means the command line or
// script was refused up front, 1 that a script command failed while running.
TEST(CommandLine, BadInputExitsWithCodeTwoAndOneClearLine) {
  struct Case {
    const char* args;
    // Matched as a fragment of the output, so a text may stop before a part that can change: "the
    // game has " leaves out the number of levels.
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
      {"--rate-level 1 --player robot", "--player takes solver or person, not 'robot'"},
      {"--rate-level 1 --aim-error -1", "--aim-error needs a number of degrees from 0 to 30"},
      {"--rate-level 1 --aim-error nan", "--aim-error needs a number of degrees from 0 to 30"},
      {"--versus cpu-hard,cpu-easy --cpu-slice -2", "--cpu-slice needs a number of milliseconds from 0 to 1000"},
      {"--headless --level 3 --play-file /tmp/x.png", "options --level and --play-file exclude each other"},
      {"--headless --level 99999 --frames 1", "there is no level 99999: the game has "},
      {"--headless --versus player", "--versus takes LEFT,RIGHT, each player, player2, cpu-easy"},
      {"--headless --versus cpu-hard,cpu-impossible", "not 'cpu-hard,cpu-impossible'"},
  };
  // The checks inside are EXPECTs and print the arguments, so one failing case neither hides the
  // later ones nor leaves its command line unknown.
  for (const auto& c : cases) {
    RunResult r = RunBubblecomb(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << " said: " << r.output;
  }
}

TEST(CommandLine, BadScriptLineIsRefusedWithItsLineNumber) {
  TempDir dir;
  {
    // The stream lives in its own block because its destructor flushes and closes the file before
    // the game reads it.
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
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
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
  // Every seventh pixel both ways is enough: 78 columns by 138 rows give 10764 samples of a
  // 540x960 picture.
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7) {
      eng::Color32 c = img.GetPixel(x, y);
      // Red, green and blue are packed into one 24-bit key; alpha is left out, so it cannot make
      // equal colours count as different.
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
  // The string ends in an open --dump, so the two runs differ in nothing but the name of their
  // final dump.
  std::string args = "--headless --scene Demo --frames 90 --seed 11 --data-dir " + dir / "data" + " --script " +
                     dir / "s.txt" + " --dump ";
  ASSERT_EQ(RunBubblecomb(args + dir / "a.json").exitCode, 0);
  // The script names mid.json itself, so the second run overwrites it; the first run's text has to
  // be read before that run starts.
  std::string midA = ReadText(dir / "mid.json");
  ASSERT_EQ(RunBubblecomb(args + dir / "b.json").exitCode, 0);
  EXPECT_EQ(ReadText(dir / "a.json"), ReadText(dir / "b.json"));
  EXPECT_EQ(midA, ReadText(dir / "mid.json"));
  // Frames count from 0, so a dump commanded on frame 60 already reports 61 frames.
  EXPECT_NE(midA.find("\"frame\":61"), std::string::npos);
}

TEST(CommandLine, OpensAWindowUnderAVirtualDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  // The second argument holds the environment and the wrapper command. The dummy audio driver
  // removes the need for a sound device, -a picks a free display number, and a screen 1024 high
  // has room for the 960-pixel window.
  RunResult r = RunBubblecomb("--scene Demo --frames 30 --data-dir " + dir / "data" + " --screenshot 20:" + dir / "win.png",
                              "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  eng::Image img;
  std::string err;
  ASSERT_TRUE(eng::LoadPngFile(dir / "win.png", img, err)) << err;
  EXPECT_EQ(img.width(), 540);
}

namespace {
// A window dump by xwd (a 32-bit TrueColor one) as RGBA; empty when it is not one.
eng::Image ReadXwd(const std::string& bytes) {
  // Reads the 32-bit header field number i, most significant byte first. Past the end it gives 0,
  // so an empty or cut-off file ends up with width 0 and is turned down below.
  auto card = [&](size_t i) -> uint32_t {
    if (bytes.size() < (i + 1) * 4) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
  };
  const uint32_t headerSize = card(0), width = card(4), height = card(5), byteOrder = card(7), bpp = card(11),
                 bytesPerLine = card(12), red = card(14), green = card(15), blue = card(16), colours = card(19);
  // The pixels follow the header, whose size includes the window's name, and a colour table of 12
  // bytes an entry.
  const size_t start = headerSize + static_cast<size_t>(colours) * 12;
  // The products are taken in size_t so that they cannot wrap at 32 bits and let a short file
  // through.
  if (bpp != 32 || width == 0 || bytes.size() < start + static_cast<size_t>(bytesPerLine) * height) return {};
  // Counts the zero bits below a channel's mask: 0x00ff00 gives 8. A zero mask stops at once with
  // 0 instead of looping forever.
  auto shift = [](uint32_t m) { int s = 0; while (m && !(m & 1)) m >>= 1, ++s; return s; };
  eng::Image img(static_cast<int>(width), static_cast<int>(height));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are bytesPerLine apart, not width * 4, because a row may end in padding.
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * 4;
      // Byte order 0 means least significant byte first. Building the value byte by byte gives the
      // same result on any host.
      const uint32_t v = byteOrder == 0 ? uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0]
                                        : uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
      img.SetPixel(static_cast<int>(x), static_cast<int>(y),
                   {static_cast<uint8_t>((v & red) >> shift(red)), static_cast<uint8_t>((v & green) >> shift(green)),
                    static_cast<uint8_t>((v & blue) >> shift(blue)), 255});
    }
  return img;
}
}  // namespace

// What the player sees is what the game drew: the X server's copy of the window, read back by
// xwd once the board stands still, matches the game's own screenshot pixel for pixel.
TEST(CommandLine, TheWindowShowsEveryPixelTheGameDrew) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xwd is not installed";
  TempDir dir;
  // The board is still well before frame 300 (about 5 s: frames with a screenshot ahead run at
  // the full rate); the window is dumped once the game's screenshot exists, then the game closed.
  WriteText(dir / "run.sh", "'" + BubblecombBinary() + "' --scene Board --level 1 --seed 5 --data-dir '" + (dir / "data") +
                                "' --screenshot 300:'" + (dir / "game.png") + "' &\ngame=$!\n" +
                                "for i in $(seq 1 300); do [ -s '" + (dir / "game.png") + "' ] && break; sleep 0.1; done\n" +
                                "xwd -silent -name Bubblecomb > '" + (dir / "shown.xwd") + "'\nkill $game\nwait $game\ntrue\n");
  // The whole script runs inside one xvfb-run, so that xwd looks at the same display the game
  // draws on.
  RunResult r = RunCommand("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + (dir / "run.sh") + "'");
  // The script ends in true because wait returns the status of the killed game, which is not zero.
  // The pictures below decide the test.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  eng::Image game, shown = ReadXwd(ReadText(dir / "shown.xwd"));
  std::string err;
  ASSERT_TRUE(eng::LoadPngFile(dir / "game.png", game, err)) << err;
  // The sizes are asserted before the loop, which reads both images at the same coordinates. An
  // unreadable window dump comes back empty and stops here.
  ASSERT_EQ(shown.width(), game.width()) << r.output;
  ASSERT_EQ(shown.height(), game.height());
  int differ = 0;
  for (int y = 0; y < game.height(); ++y)
    for (int x = 0; x < game.width(); ++x) {
      const eng::Color32 a = game.GetPixel(x, y), b = shown.GetPixel(x, y);
      // Alpha is not compared, since ReadXwd sets it to 255 itself.
      differ += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differ, 0);
}

TEST(CommandLine, ScriptedClicksAndTypingReachTheDemoWidgets) {
  TempDir dir;
  {
    std::ofstream s(dir / "s.txt");
    // The field is clicked five frames before the text, so that it has the focus when the typing
    // arrives.
    s << "70 click NameField\n75 text Ada\n90 click SoundBtn\n";
  }
  RunResult r = RunBubblecomb("--headless --scene Demo --frames 100 --data-dir " + dir / "data" + " --script " +
                              dir / "s.txt" + " --dump " + dir / "d.json");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string dump = ReadText(dir / "d.json");
  // The closing bracket is part of the match: the button's sound must be the only one listed.
  EXPECT_NE(dump.find("\"sounds\":[\"btn\"]"), std::string::npos) << dump.substr(0, 400);
  // A click on a name that is not on screen is a script error, and says so.
  {
    std::ofstream s(dir / "bad.txt");
    s << "5 click NoSuchButton\n";
  }
  RunResult bad = RunBubblecomb("--headless --scene Demo --frames 10 --data-dir " + dir / "data" + " --script " + dir / "bad.txt");
  // The code is 1, not 2, because the line is well formed and the name is looked up only when
  // frame 5 runs it.
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("no active UI element named 'NoSuchButton'"), std::string::npos) << bad.output;
}

TEST(CommandLine, BoardSceneDumpShowsTheBoardAndThePreferences) {
  TempDir dir;
  std::string args = "--headless --scene Board --level 1 --frames 30 --seed 5 --data-dir " + dir / "data" + " --dump ";
  ASSERT_EQ(RunBubblecomb(args + dir / "a.json").exitCode, 0);
  std::string a = ReadText(dir / "a.json");
  // The cells fragment begins at the opening of the array and closes after eight values, so it
  // pins the whole first row of the 8-column board.
  for (const char* key : {"\"numberOfRows\":12", "\"numberOfColumns\":8", "\"rowOffset\":0", "\"cells\":[[-1,-1,0,1,1,1,-1,-1]",
                          "\"score\":0", "\"isGameOver\":false", "\"canShootBubble\":true", "\"totalMoves\":0",
                          "\"firstBubblePosition\":[", "\"walls\":[", "\"LaunchCounter\":1", "\"SoundState\":1"})
    EXPECT_NE(a.find(key), std::string::npos) << key << " missing in " << a.substr(a.find("\"board\""), 600);
  // The store lives in the data folder: a second run counts a second launch.
  ASSERT_EQ(RunBubblecomb(args + dir / "b.json").exitCode, 0);
  EXPECT_NE(ReadText(dir / "b.json").find("\"LaunchCounter\":2"), std::string::npos);
}
