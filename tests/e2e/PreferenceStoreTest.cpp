// The real game against a preference store that another program holds or that is not a
// file: it starts at once, plays on and keeps the player's changes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>

#include "e2e/RunBinary.h"
#include "platform/storage/KeyValueStore.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int32_t Stored(const std::string& path, const char* key) {
  eng::KeyValueStore store;
  std::string error;
  EXPECT_TRUE(store.Open(path, error)) << error;
  return store.GetInt(key, -1);
}

}  // namespace

// Held locked, the store made the first frame wait 21 minutes (journal mode delete) or every
// write 5 s (a write-ahead log). `timeout` turns a hang into a failure.
TEST(PreferenceStore, AStoreHeldByAnotherProgramNeitherStallsTheGameNorLosesTheLaunch) {
  for (const char* hold : {"PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; UPDATE kv SET value = value",
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value"}) {
    SCOPED_TRACE(hold);
    TempDir dir;
    ASSERT_EQ(RunBubblecomb("--headless --frames 1 --data-dir " + dir / "data").exitCode, 0);
    std::string path = dir / "data/prefs.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, hold, nullptr, nullptr, nullptr), SQLITE_OK);

    auto start = std::chrono::steady_clock::now();
    RunResult r = RunBubblecomb("--headless --frames 200 --data-dir " + dir / "data", "timeout 120");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_LT(seconds, 30.0) << "a generous bound for a hang, not a speed target";
    EXPECT_TRUE(Has(r.output, "is in use by another program")) << r.output;
    sqlite3_close(other);
    // Closed while the lock was held the launch could not be saved; the next start, with the
    // file free, counts both (the earlier one was said to be lost only if it was).
    RunResult next = RunBubblecomb("--headless --frames 1 --data-dir " + dir / "data", "timeout 120");
    EXPECT_EQ(next.exitCode, 0) << next.output;
    int32_t launches = Stored(path, "LaunchCounter");
    EXPECT_TRUE(launches == 3 || (launches == 2 && Has(r.output, "could not save"))) << launches << r.output;
  }
}

// A named pipe at the file's name hung the start for ever in a plain open.
TEST(PreferenceStore, APipeAtTheStoresNameIsNamedAndTheGameRuns) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "data").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir / "data/prefs.db").c_str(), 0600), 0);
  RunResult r = RunBubblecomb("--headless --frames 5 --data-dir " + dir / "data", "timeout 60");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, dir / "data/prefs.db is a named pipe, not a file")) << r.output;
}
