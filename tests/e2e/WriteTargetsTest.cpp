// Where a run writes what it was asked for (--record, --dump, --screenshot, a script's dump
// and screenshot): a pipe that stops reading, a full device, a read-only file or a name as
// long as the system allows gives a bounded run, the file's own message and exit code 1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "e2e/RunBinary.h"
#include "platform/storage/Files.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(WriteTargets, PipesFullDevicesAndReadOnlyFilesGiveAMessageAndACode) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "stalled").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "unread").c_str(), 0600), 0);
  // A reader that never reads: the pipe's buffer fills and the writer must give up.
  int reader = ::open((dir / "stalled").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteText(dir / "kept.txt", "mine");
  ASSERT_EQ(::chmod((dir / "kept.txt").c_str(), 0444), 0);
  WriteText(dir / "s.txt", "2 screenshot " + dir / "missing/shot.png" + "\n3 dump " + dir / "missing/d.json\n");
  struct Case {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"--size 1080x1920 --frames 3 --screenshot 1:" + dir / "stalled", 1, "its reader took nothing for 5 seconds"},
      {"--frames 3 --record " + dir / "unread", 1, "cannot write the record: cannot write " + dir / "unread" +
                                                       ": it is a named pipe and nothing is reading it"},
      {"--frames 3 --record /dev/full", 1, "cannot write the record: cannot write /dev/full: No space left on device"},
      {"--frames 3 --record " + dir / "kept.txt", 2, "cannot write " + dir / "kept.txt" + ": the file is read-only"},
      {"--frames 3 --record " + dir / "missing/r.txt", 2, "the folder " + dir / "missing" + " does not exist"},
      {"--frames 5 --script " + dir / "s.txt", 1, "cannot save the screenshot " + dir / "missing/shot.png"},
      {"--frames 5 --script " + dir / "s.txt", 1, "cannot write the dump " + dir / "missing/d.json"},
  };
  for (const auto& c : cases) {
    auto start = std::chrono::steady_clock::now();
    RunResult r = RunBubblecomb("--headless --data-dir " + dir / "data " + c.args, "timeout 60");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, c.code) << c.args << ": " << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << c.args << " said: " << r.output;
    EXPECT_LT(seconds, 30.0) << c.args;
  }
  ::close(reader);
  EXPECT_EQ(ReadText(dir / "kept.txt"), "mine");
}

// The temporary's longer name made a dump named with 250 characters fail ("File name too long").
TEST(WriteTargets, ADumpAndARecordWithTheLongestNameAreWritten) {
  TempDir dir;
  std::string dump = dir / (std::string(250, 'd') + ".json"), record = dir / (std::string(251, 'r') + ".txt");
  RunResult r = RunBubblecomb("--headless --frames 3 --data-dir " + dir / "data" + " --dump " + dump + " --record " +
                              record);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(eng::files::FileExists(dump));
  EXPECT_TRUE(Has(ReadText(record), "# bubblecomb record"));
}
