// Hostile and mistaken command lines, scripts and files: each stops at once with exit code 2
// and one line that says what is wrong (the script line, what a file really is).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "e2e/RunBinary.h"
#include "platform/image/Image.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Takes the length from the string instead of stopping at a zero byte, so a script with a control
// byte in it is written whole. ASSERT_TRUE returns from the function it stands in and so needs a
// void one: a failed write marks the test as failed but ends only this helper, not its caller.
void WriteFile(const std::string& path, const std::string& text) {
  std::string error;
  ASSERT_TRUE(eng::files::WriteAllBytes(path, text.data(), text.size(), error)) << error;
}

}  // namespace

TEST(HostileInput, EmptyValuesAndValuesOnSwitchesAreRefused) {
  // An empty value is tried both as a separate argument and after an equals sign. The two huge
  // frame numbers still fit a signed 64-bit integer, so it is the limit of 100000000 that has to
  // refuse them, not a failure to read the digits.
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --frames 1 --data-dir ''", "option --data-dir needs a value, not an empty one"},
      {"--headless --frames 1 --data-dir=", "option --data-dir needs a value, not an empty one"},
      {"--headless --frames 1 --scene ''", "option --scene needs a value, not an empty one"},
      {"--headless --frames 1 --dump ''", "option --dump needs a value, not an empty one"},
      {"--headless=yes --frames 1", "option --headless takes no value, not 'yes'"},
      {"--headless --fps=0 --frames 1", "option --fps takes no value, not '0'"},
      {"--headless --screenshot 9223372036854775806:x.png", "--screenshot needs FRAME:FILE with a frame from 0 to 100000000"},
      {"--headless --frames 9223372036854775807", "--frames needs a whole number from 0 to 100000000"},
  };
  for (const auto& c : cases) {
    RunResult r = RunBubblecomb(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << c.args << " said: " << r.output;
  }
}

// A mistake anywhere in a script stops the run before its first frame, naming the line:
// none of these runs gets to frame 100000 (they would take minutes).
TEST(HostileInput, EveryScriptLineIsCheckedWhenTheScriptIsRead) {
  TempDir dir;
  const std::string good = "1 touch down 0 540 900\n2 touch up 0 540 900\n";
  struct Case {
    // A std::string and not a const char*, because one row holds a zero byte in its text: its
    // explicit length of 15 counts "100000 text a", the zero and the "b", where a C string would
    // end after the "a". In other rows 1e999 is beyond the largest double, and 0xE9 opens a UTF-8
    // sequence that nothing completes.
    std::string line;
    const char* says;
  } cases[] = {
      {"9223372036854775807 quit", "is past the last frame a run can have (100000000)"},
      {"9223372036854775806 quit", "is past the last frame a run can have"},
      {"100000 key notakey", "unknown key 'notakey'"},
      {"100000 keydown Escapee", "unknown key 'Escapee'"},
      {"100000 touch down 0 nan 900", "positions are finite numbers"},
      {"100000 mouse move inf 3", "positions are finite numbers"},
      {"100000 touch sideways 0 1 2", "touch takes down, move, up or cancel"},
      {"100000 mouse down 70000 1 2", "is not a finger or button number"},
      {"100000 wheel abc", "wheel takes a finite number of steps, not 'abc'"},
      {"100000 shoot 1e999", "shoot takes an angle in degrees"},
      {"100000 autoplay -3", "autoplay takes a number of shots"},
      {"100000 autoplay 5 robot", "autoplay's player is solver or person, not 'robot'"},
      {"100000 autoplay 5 solver 3", "autoplay's aim error is a person's"},
      {std::string("100000 text a\0b", 15), "holds the control byte 0x00"},
      {"100000 text caf\xe9", "is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    // The bad line sits between good ones and no --frames is given, so a line wrongly accepted
    // would leave the game running until the quit at frame 100000.
    WriteFile(dir / "s.txt", good + c.line + "\n100000 quit\n");
    auto start = std::chrono::steady_clock::now();
    RunResult r = RunBubblecomb("--headless --data-dir " + dir / "data" + " --script " + dir / "s.txt");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 2) << c.line << ": " << r.output;
    EXPECT_TRUE(Has(r.output, dir / "s.txt" + ": line 3: ")) << c.line << " said: " << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << c.line << " said: " << r.output;
    // One newline in the whole output means one line of message, with no second complaint or log
    // line around it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // The bound is loose enough for a slow machine, yet tells a refusal while reading from a run
    // that plays its frames first.
    EXPECT_LT(seconds, 20.0) << c.line;
  }
}

TEST(HostileInput, AScriptStartingWithAByteOrderMarkRuns) {
  TempDir dir;
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, so the 3 would otherwise become part of \xBF. The lines also end in CR LF, which must
  // not become part of "escape" or "quit".
  WriteFile(dir / "s.txt", "\xEF\xBB\xBF" "3 key escape\r\n5 quit\r\n");
  RunResult r = RunBubblecomb("--headless --data-dir " + dir / "data" + " --script " + dir / "s.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The README writes its script examples with a comment after the command; such lines run as
// written, while typed text keeps its '#'.
TEST(HostileInput, ACommentAfterACommandIsNotAnArgument) {
  TempDir dir;
  WriteFile(dir / "s.txt", "3 touch down 0 540 900        # touch down|move|up|cancel FINGER X Y\n"
                           "4 touch up 0 540 900\t# lift\n"
                           "5 text #1 # typed\n"
                           "6 dump " + dir / "d.json" + " # the state\n7 quit #\n");
  // Without --frames the run ends through the script's own quit at frame 7, whose line has a bare
  // # after it.
  RunResult r = RunBubblecomb("--headless --scene Demo --data-dir " + dir / "data" + " --script " + dir / "s.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // Had the comment been taken into the file name, the state would have been written elsewhere or
  // not at all.
  EXPECT_TRUE(eng::files::FileExists(dir / "d.json")) << r.output;
}

// A folder, a pipe, a broken link or a loop is not "missing": the message says what it is.
TEST(HostileInput, FilesThatAreNotFilesAreNamedForWhatTheyAre) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so the game
  // has to recognise it before such an open or the test would hang.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  // A link may be made before its target exists, so two links can point at each other; following
  // either one never reaches a file.
  ASSERT_EQ(::symlink((dir / "loop-b").c_str(), (dir / "loop-a").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "loop-a").c_str(), (dir / "loop-b").c_str()), 0);
  // Reading /dev/zero never reaches an end. The name looks like an image and is itself a link, but
  // the message must name the device behind it.
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero.png").c_str()), 0);
  struct Case {
    std::string name, says;
  } cases[] = {
      {"folder", "is a folder, not a file"},
      {"pipe", "is a named pipe, not a file"},
      {"dangling", "is a symbolic link to " + dir / "gone" + ", which does not exist"},
      {"loop-a", "is a loop of symbolic links"},
      {"zero.png", "is a character device, not a file"},
  };
  for (const auto& c : cases) {
    // Both options must describe the same path in the same words; only the start of the message
    // differs.
    for (const char* option : {"--play-file", "--script"}) {
      RunResult r = RunBubblecomb(std::string("--headless --frames 1 --data-dir ") + dir / "data" + " " + option + " " +
                                  dir / c.name);
      EXPECT_EQ(r.exitCode, 2) << option << " " << c.name << ": " << r.output;
      // The comparison goes through std::string because == on two const char* would compare
      // addresses, not text.
      std::string what = std::string(option) == "--script" ? "the script " : "the level image ";
      EXPECT_TRUE(Has(r.output, what + dir / c.name + " " + c.says)) << option << " " << c.name << ": " << r.output;
    }
  }
}

TEST(HostileInput, ALevelImageWithoutBubblesOrTooLargeIsRefused) {
  TempDir dir;
  std::string error;
  eng::Image blank(8, 12);  // every pixel transparent: no bubble colour at all
  // A valid PNG of the right size, 8 by 12, so that only the lack of bubbles is left as a reason
  // to refuse it.
  ASSERT_TRUE(eng::SavePngFile(dir / "blank.png", blank, error)) << error;
  RunResult r = RunBubblecomb("--headless --frames 1 --data-dir " + dir / "data" + " --play-file " + dir / "blank.png");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "cannot play " + dir / "blank.png" + ": it holds no level")) << r.output;

  // One byte over the limit: 1 << 20 is 1048576, so the file has 1048577. Its content is no PNG
  // either, so the message about size shows that the length is judged before the content.
  WriteFile(dir / "huge.png", std::string((1 << 20) + 1, 'x'));
  r = RunBubblecomb("--headless --frames 1 --data-dir " + dir / "data" + " --play-file " + dir / "huge.png");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "cannot play " + dir / "huge.png" + ": the file is larger than 1048576 bytes")) << r.output;
}

// A permitted 16 MB script of "1 wheel 1" lines took 572 MB and 1.9 s: the events a script
// may hold are bounded, and the line past the bound is named.
TEST(HostileInput, AScriptOfTooManyEventsIsRefusedAtTheLinePastTheBound) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 500001; ++i) text += "1 wheel 1\n";
  WriteFile(dir / "s.txt", text);
  RunResult r = RunBubblecomb("--headless --frames 2 --data-dir " + dir / "data" + " --script " + dir / "s.txt");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, dir / "s.txt" + ": line 500001: one event more than the 500000 a script may hold"))
      << r.output;
}
