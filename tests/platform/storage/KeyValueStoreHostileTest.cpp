// The preference store against what other programs and players leave at its path: a lock
// held for minutes, pipes and loops, another store's log, another program's database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TestTempDir.h"
#include "platform/storage/Unprivileged.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  eng::files::ReadAllBytes(path, bytes, error);
  return {bytes.begin(), bytes.end()};
}

// Another program's connection, holding whatever its SQL took.
struct OtherProgram {
  sqlite3* db = nullptr;
  OtherProgram(const std::string& path, const char* sql) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
  }
  ~OtherProgram() { sqlite3_close(db); }
};

void MakeStore(const std::string& path, std::initializer_list<std::pair<const char*, int32_t>> values) {
  eng::KeyValueStore store;
  std::string error;
  ASSERT_TRUE(store.Open(path, error)) << error;
  for (const auto& [key, value] : values) ASSERT_TRUE(store.SetInt(key, value));
}

}  // namespace

// Held in either journal mode, the file made start-up wait 21 minutes (each retry waited
// out the busy timeout) or froze every write for 5 s. Now the open gives up within a couple
// of seconds with the values it could read, and the writes wait in memory for the file.
TEST(KeyValueStoreHostileTest, AFileHeldLockedByAnotherProgramNeitherStallsNorLosesWrites) {
  struct Case {
    const char* what;
    const char* hold;
  } cases[] = {
      {"rollback journal", "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; UPDATE kv SET value = value"},
      {"write-ahead log", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bctest::TempDir dir;
    std::string path = dir / "prefs.db", error;
    MakeStore(path, {{"Level", 7}, {"LaunchCounter", 3}});
    auto holder = std::make_unique<OtherProgram>(path, c.hold);

    auto start = Clock::now();
    eng::KeyValueStore store;
    EXPECT_FALSE(store.Open(path, error));
    EXPECT_LT(SecondsSince(start), 5.0) << "the open waited for the lock";
    EXPECT_TRUE(Has(error, "is in use by another program")) << error;
    EXPECT_TRUE(store.IsPersistent() && store.IsWaitingForFile());
    EXPECT_EQ(store.GetInt("Level"), 7) << "the values that could be read";

    start = Clock::now();
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(store.SetInt("Sound", i % 2));
    EXPECT_TRUE(store.Update("LaunchCounter", 0, [](int32_t n) { return n + 1; }));
    EXPECT_LT(SecondsSince(start), 2.0) << "writes waited for the lock";
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(store.GetInt("LaunchCounter"), 4);

    holder.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store.RetryPendingWrites();
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_FALSE(store.IsWaitingForFile());
    EXPECT_TRUE(Has(store.TakeNotice(), "is free again; the changes made meanwhile were saved"));

    eng::KeyValueStore later;
    ASSERT_TRUE(later.Open(path, error)) << error;
    EXPECT_EQ(later.GetInt("Sound"), 1);
    EXPECT_EQ(later.GetInt("LaunchCounter"), 4);
    EXPECT_EQ(later.GetInt("Level"), 7);
  }
}

// The lock taken while the game runs: the write is kept and saved at the next chance.
TEST(KeyValueStoreHostileTest, AWriteThatFindsTheFileBusyIsSavedLater) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db", error;
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(path, error)) << error;
  ASSERT_TRUE(store.SetInt("Music", 1));
  {
    OtherProgram holder(path, "BEGIN IMMEDIATE; DELETE FROM kv WHERE key = 'none'");
    auto start = Clock::now();
    EXPECT_TRUE(store.SetInt("Music", 0));
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_TRUE(Has(store.TakeNotice(), "is in use by another program; changes are kept"));
    EXPECT_EQ(store.GetInt("Music", 5), 0);
  }
  store.Close();  // the last try
  ASSERT_TRUE(store.Open(path, error)) << error;
  EXPECT_EQ(store.GetInt("Music", 5), 0);
}

// A named pipe at the file or beside it hung the open forever, or made every write fail
// with "disk I/O error"; a loop or an unreadable file said "unable to open database file".
TEST(KeyValueStoreHostileTest, PipesLoopsAndUnreadableFilesAreNamedAndNeverOpened) {
  struct Case {
    const char* name;  // what is made at that name
    const char* kind;
    const char* says;
  } cases[] = {
      {"prefs.db", "pipe", "prefs.db is a named pipe, not a file"},
      {"prefs.db-wal", "pipe", "prefs.db-wal is a named pipe, not a file"},
      {"prefs.db-shm", "pipe", "prefs.db-shm is a named pipe, not a file"},
      {"prefs.db-journal", "pipe", "prefs.db-journal is a named pipe, not a file"},
      {"prefs.db", "loop", "prefs.db is a loop of symbolic links"},
      {"prefs.db-wal", "folder", "prefs.db-wal is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as a " + c.kind);
    bctest::TempDir dir;
    std::string path = dir / "prefs.db", at = dir / c.name, error;
    if (std::string(c.name) != "prefs.db") MakeStore(path, {{"Level", 4}});
    if (std::string(c.kind) == "pipe") {
      ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    } else if (std::string(c.kind) == "folder") {
      ASSERT_EQ(::mkdir(at.c_str(), 0700), 0);
    } else {
      ASSERT_EQ(::symlink(at.c_str(), (at + "2").c_str()), 0);
      ASSERT_EQ(::symlink((at + "2").c_str(), at.c_str()), 0);
    }
    eng::KeyValueStore store;
    EXPECT_FALSE(store.Open(path, error));
    EXPECT_TRUE(Has(error, dir / c.says)) << error;
    EXPECT_TRUE(Has(error, "changes will not be kept")) << error;
    EXPECT_FALSE(store.IsPersistent());
    // Beside a pipe, the main file alone is still read.
    EXPECT_EQ(store.GetInt("Level", -1), std::string(c.name) != "prefs.db" ? 4 : -1);
    EXPECT_TRUE(store.SetInt("Level", 5));
    EXPECT_EQ(store.GetInt("Level"), 5);
  }

  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  MakeStore(path, {{"Level", 4}});
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_TRUE(bctest::RunWithoutPrivileges([&] {
    eng::KeyValueStore store;
    std::string e;
    bool ok = !store.Open(path, e) && Has(e, path + " cannot be read (Permission denied)");
    if (!ok) std::fprintf(stderr, "unexpected: %s\n", e.c_str());
    return ok;
  }));
}

// Another folder's log put beside the file showed that folder's values (and dropped an
// unlock) with the integrity check passing. It is recognised, kept, and not applied.
TEST(KeyValueStoreHostileTest, ALogWrittenForAnotherStoreIsKeptButNotApplied) {
  bctest::TempDir mine, theirs;
  std::string error;
  MakeStore(mine / "prefs.db", {{"IsLevelUnlocked2", 1}, {"Sound", 1}});
  MakeStore(theirs / "prefs.db", {{"Sound", 0}});
  std::string theirLog;
  {
    // A reader that stays on an old snapshot keeps their log from being copied in.
    OtherProgram reader(theirs / "prefs.db", "BEGIN; SELECT count(*) FROM kv");
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(theirs / "prefs.db", error)) << error;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.SetInt("Sound", i));
    ASSERT_TRUE(store.DeleteKey("IsLevelUnlocked2"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    theirLog = Bytes(theirs / "prefs.db-wal");
  }
  ASSERT_GT(theirLog.size(), 4096u);
  ASSERT_TRUE(eng::files::WriteAllBytes(mine / "prefs.db-wal", theirLog.data(), theirLog.size(), error));

  eng::KeyValueStore store;
  EXPECT_FALSE(store.Open(mine / "prefs.db", error));
  EXPECT_TRUE(Has(error, "written for another store; it was not applied and was kept as " + mine / "prefs.db-wal.foreign-"))
      << error;
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Sound"), 1);
  EXPECT_EQ(store.GetInt("IsLevelUnlocked2"), 1);
  int kept = 0;
  for (const auto& name : mine.Entries())
    if (name.find("-wal.foreign-") != std::string::npos) {
      kept += Bytes(mine / name) == theirLog;
    }
  EXPECT_EQ(kept, 1);
}

// Another program's SQLite file at the path silently got the game's table added.
TEST(KeyValueStoreHostileTest, AnotherProgramsDatabaseIsLeftAsItIs) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db", error;
  { OtherProgram other(path, "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('Ada')"); }
  std::string before = Bytes(path);
  {
    eng::KeyValueStore store;
    EXPECT_FALSE(store.Open(path, error));
    EXPECT_TRUE(Has(error, "is another program's database (it holds the tables contacts); it was left as it is"))
        << error;
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("Sound", 0));
  }
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.db"});
}
