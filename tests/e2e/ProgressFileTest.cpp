// Moving progress between devices with the real binary: a cleared level exported from one data
// folder and imported into a fresh one reads back the same; a damaged file changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "e2e/RunBinary.h"

namespace {

const std::string kFast = " --headless --size 108x192 --seed 1";

// The dump's "progress" section: what the level selection and the panels read.
std::string ProgressOf(const std::string& dump) {
  const size_t at = dump.find("\"progress\":");
  if (at == std::string::npos) return "no progress section";
  return dump.substr(at, dump.find('}', dump.find("\"daily\"", at)) - at);
}

std::string DumpProgress(TempDir& dir, const std::string& data) {
  RunResult r = RunBubblecomb("--scene LevelSelection --frames 5 --date 2027-01-15 --data-dir " + dir / data +
                              " --dump " + dir / "d.json" + kFast);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return ProgressOf(ReadText(dir / "d.json"));
}

TEST(ProgressFile, ExportThenImportIntoAFreshDataFolderGivesTheSameProgress) {
  TempDir dir;
  WriteText(dir / "s.txt", "200 autoplay 80\n");
  RunResult r = RunBubblecomb("--level 1 --frames 2600 --data-dir " + dir / "a" + " --script " + dir / "s.txt" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = DumpProgress(dir, "a");
  ASSERT_NE(before.find("\"1\":"), std::string::npos) << before;

  r = RunBubblecomb("--data-dir " + dir / "a" + " --export-progress " + dir / "p.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(dir / "p.txt"), std::string::npos) << r.output;
  r = RunBubblecomb("--data-dir " + dir / "b" + " --import-progress " + dir / "p.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(DumpProgress(dir, "b"), before);

  // One changed figure: refused, and the folder keeps what it had.
  std::string text = ReadText(dir / "p.txt");
  text[text.find("LevelStars1 ") + 12] = '1';
  WriteText(dir / "bad.txt", text);
  r = RunBubblecomb("--data-dir " + dir / "c" + " --import-progress " + dir / "p.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = RunBubblecomb("--data-dir " + dir / "c" + " --import-progress " + dir / "bad.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("checksum does not match"), std::string::npos) << r.output;
  EXPECT_EQ(DumpProgress(dir, "c"), before);

  // A preference file another program holds until the import has given up: it said "imported"
  // with nothing kept; now it says the progress was not imported and fails.
  ASSERT_EQ(RunBubblecomb("--headless --frames 1 --data-dir " + dir / "e").exitCode, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "e/prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  r = RunBubblecomb("--data-dir " + dir / "e" + " --import-progress " + dir / "p.txt", "timeout 60");
  sqlite3_close(other);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("The progress was not imported"), std::string::npos) << r.output;
}

TEST(ProgressFile, CommandLineSaysWhatIsWrong) {
  TempDir dir;
  RunResult r = RunBubblecomb("--export-progress a --import-progress b");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("exclude each other"), std::string::npos) << r.output;
  r = RunBubblecomb("--data-dir " + dir / "d" + " --import-progress " + dir / "missing.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Nothing was imported"), std::string::npos) << r.output;
  r = RunBubblecomb("--date 2027-02-29 --headless --frames 1");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("YYYY-MM-DD"), std::string::npos) << r.output;
}

}  // namespace
