/*
 * Runs the store against real files in temporary folders, covering plain round trips, foreign
 * values, damaged or unwritable files, and several writers at once. Many tests write through one
 * store, let its scope end, then read through a fresh one, so what is read must have come from the
 * file. A false result from Open does not mean the store is unusable: those tests go on to check
 * the error text, IsPersistent, and that reads and writes still work. The helpers go around the
 * store to look at or change the folder directly, and the multi-process tests hold forked children
 * at a pipe until the parent releases them.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"
#include "platform/storage/Unprivileged.h"

namespace {

// A failed read marks the test as failed but still returns, because a gtest ASSERT cannot be used
// in a function that returns a value.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(eng::files::ReadAllBytes(path, bytes, error)) << error;
  return bytes;
}

// Returns bare names, so callers join them to the folder again before reading or deleting.
std::vector<std::string> BrokenCopies(const bctest::TempDir& dir) {
  std::vector<std::string> found;
  // The kept file itself; a write-ahead log it still had goes along beside it ("-wal").
  for (const auto& name : dir.Entries())
    if (name.find(".broken-") != std::string::npos && !name.ends_with("-wal")) found.push_back(name);
  return found;
}

// Uses its own connection, so a test can store values that SetInt's int32_t parameter could not
// carry. A failed ASSERT here leaves this helper but not the test that called it.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

}  // namespace

TEST(KeyValueStoreTest, MissingKeysReadAsTheDefault) {
  bctest::TempDir dir;
  eng::KeyValueStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / "prefs.db", error)) << error;
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Level"), 0);
  EXPECT_EQ(store.GetInt("Level", -7), -7);
  // The reads above must not have created the key as a side effect; the empty Entries below checks
  // the same.
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_TRUE(store.Entries().empty());
}

TEST(KeyValueStoreTest, ExtremeValuesAndOddKeysSurviveAReopen) {
  bctest::TempDir dir;
  // The explicit length 7 keeps the zero byte inside the key (3 + 1 + 3 bytes); built from the
  // bare literal it would end at "nul". The key with the quote would break any statement that had
  // the key pasted into its text.
  const std::pair<std::string, int32_t> values[] = {
      {"max", INT32_MAX}, {"min", INT32_MIN}, {"zero", 0}, {"minus one", -1},
      {"'; DROP TABLE kv; --", 42}, {"", 5}, {std::string("nul\0key", 7), 6}, {"Level.\xc3\xa9t\xc3\xa9", 7}};
  std::string error;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / "prefs.db", error)) << error;
    for (const auto& [key, value] : values) ASSERT_TRUE(store.SetInt(key, value)) << store.LastError();
    ASSERT_TRUE(store.SetInt("max", 1));  // replaced, then replaced again
    ASSERT_TRUE(store.SetInt("max", INT32_MAX));
  }
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(dir / "prefs.db", error)) << error;
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    // The default 123 is not among the stored values, so a key that was lost cannot pass as found.
    EXPECT_EQ(store.GetInt(key, 123), value) << key;
  }
  // An equal count also shows that the three writes to "max" left one entry, not three.
  EXPECT_EQ(store.Entries().size(), std::size(values));
}

TEST(KeyValueStoreTest, EntriesAreSortedAndDeletesWork) {
  bctest::TempDir dir;
  eng::KeyValueStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / "prefs.db", error)) << error;
  // Each value is the character code of its key, so a value paired with the wrong key would show.
  for (const char* key : {"b", "a", "c", "B"}) store.SetInt(key, key[0]);
  using Entries = std::vector<std::pair<std::string, int32_t>>;
  // The order is by byte value, not alphabetical without case: 'B' is 66 and comes before 'a' at
  // 97.
  EXPECT_EQ(store.Entries(), (Entries{{"B", 'B'}, {"a", 'a'}, {"b", 'b'}, {"c", 'c'}}));
  EXPECT_TRUE(store.DeleteKey("b"));
  // Deleting a key that is absent counts as success.
  EXPECT_TRUE(store.DeleteKey("not there"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.Entries().size(), 3u);
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_TRUE(store.Entries().empty());
}

TEST(KeyValueStoreTest, StoredValuesThatAreNotInt32ReadAsTheDefault) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  std::string error;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(path, error)) << error;
    store.SetInt("ok", 3);
  }
  // The integers lie outside int32_t on both sides. Cut to 32 bits, 1099511627776 (2^40) would
  // read as 0 and -2147483649 as 2147483647, so getting the default -9 shows the range is checked
  // and not wrapped.
  Exec(path, "INSERT INTO kv VALUES('big', 1099511627776), ('small', -2147483649), ('text', 'seven'), ('real', 1.5)");
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open(path, error)) << error;
  for (const char* key : {"big", "small", "text", "real"}) EXPECT_EQ(store.GetInt(key, -9), -9) << key;
  using Entries = std::vector<std::pair<std::string, int32_t>>;
  // Entries leaves out the same rows that GetInt refuses, so the two agree on what the store
  // holds.
  EXPECT_EQ(store.Entries(), (Entries{{"ok", 3}}));
}

// The preferences lived only in the log: a copy of the main file alone had no table, and
// the log grew by megabytes. The log is copied in shortly after each write and at every open.
TEST(KeyValueStoreTest, TheMainFileHoldsTheDataAndTheLogStaysSmall) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db", error;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(path, error)) << error;
    // Many writes over just six keys: the data stays tiny while the log gets 3000 changes to
    // absorb. With Score this makes the seven entries counted below.
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(store.SetInt("Sound" + std::to_string(i % 6), i & 1));
    ASSERT_TRUE(store.SetInt("Score", 199));
    // The copy runs beside the game, a few tens of milliseconds after the last write, and
    // empties the log once everything is in the main file; a loaded machine (a sanitizer build
    // beside other builds) may take longer to schedule it.
    struct stat log {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // The log has to exist while the store is open; its size is what shrinks, not its presence.
      ASSERT_EQ(::stat((path + "-wal").c_str(), &log), 0);
    } while (log.st_size > 0 && std::chrono::steady_clock::now() < deadline);
    EXPECT_LE(log.st_size, 64 * 1024);
    // What a player copying the main file alone gets.
    std::vector<uint8_t> main = FileBytes(path);
    ASSERT_TRUE(eng::files::WriteAllBytes(dir / "copy.db", main, error));
  }
  for (const std::string& file : {path, dir / "copy.db"}) {
    eng::KeyValueStore again;
    ASSERT_TRUE(again.Open(file, error)) << error;
    EXPECT_EQ(again.GetInt("Score"), 199) << file;
    EXPECT_EQ(again.Entries().size(), 7u) << file;
  }
  for (const auto& name : dir.Entries())
    if (name.ends_with("-wal")) {
      // Checked after the stores have closed. A log that is gone altogether passes as well.
      EXPECT_LE(FileBytes(dir / name).size(), 32u * 1024) << name;
    }
}

TEST(KeyValueStoreTest, ClosedStoreReadsDefaultsAndRefusesWrites) {
  eng::KeyValueStore store;
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.GetInt("x", 4), 4);
  EXPECT_FALSE(store.SetInt("x", 1));
  EXPECT_NE(store.LastError().find("not open"), std::string::npos) << store.LastError();
}

TEST(KeyValueStoreTest, AFileThatIsNotADatabaseIsKeptAsideAndAFreshStoreStarts) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  struct Case {
    const char* what;
    std::string contents;
  } cases[] = {
      {"text", "these are not the preferences you are looking for\n"},
      {"random bytes", std::string(5000, '\x9c')},
      {"short", "x"},
  };
  // The cases share one folder, so each must remove its kept copy at the end or the next would
  // find two.
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(eng::files::WriteAllBytes(path, c.contents.data(), c.contents.size(), error));
    eng::KeyValueStore store;
    EXPECT_FALSE(store.Open(path, error)) << c.what;
    EXPECT_TRUE(store.IsOpen() && store.IsPersistent()) << c.what;
    auto broken = BrokenCopies(dir);
    ASSERT_EQ(broken.size(), 1u) << c.what;
    EXPECT_NE(error.find("was damaged"), std::string::npos) << error;
    EXPECT_NE(error.find("kept as " + dir / broken[0]), std::string::npos) << error;
    EXPECT_EQ(store.LastError(), error);
    // The kept copy must match byte for byte: setting the file aside must not alter what might
    // still be recovered from it.
    EXPECT_EQ(FileBytes(dir / broken[0]), std::vector<uint8_t>(c.contents.begin(), c.contents.end())) << c.what;

    EXPECT_TRUE(store.SetInt("Level", 4));
    store.Close();
    // This time Open succeeds, which shows that the replacement is a sound database and that the
    // damage is not reported again.
    ASSERT_TRUE(store.Open(path, error)) << error;
    EXPECT_EQ(store.GetInt("Level"), 4);
    store.Close();
    eng::files::DeleteFile(dir / broken[0], error);
  }
}

TEST(KeyValueStoreTest, ADatabaseWithDamagedPagesFailsTheCheckAndIsKeptAside) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  std::string error;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(path, error)) << error;
    // Enough rows to make the file longer than the range overwritten below.
    for (int i = 0; i < 3000; ++i) store.SetInt("key-" + std::to_string(i), i);
  }
  std::vector<uint8_t> bytes = FileBytes(path);
  ASSERT_GT(bytes.size(), 5 * 4096u);
  // Overwrites bytes 8192 to 16383 and leaves the start of the file intact. The header still looks
  // like SQLite's, so the damage has to be found by checking the contents, unlike the files in the
  // test above.
  for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(eng::files::WriteAllBytes(path, bytes, error));

  eng::KeyValueStore store;
  EXPECT_FALSE(store.Open(path, error));
  EXPECT_NE(error.find("was damaged"), std::string::npos) << error;
  // SQLite can report damage over several lines, and the message must still fit on one.
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line in the log: " << error;
  auto broken = BrokenCopies(dir);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(FileBytes(dir / broken[0]), bytes);
  EXPECT_TRUE(store.IsPersistent());
  // The fresh store starts empty; rows from the undamaged part are not carried over.
  EXPECT_EQ(store.GetInt("key-5", -1), -1);
  EXPECT_TRUE(store.SetInt("key-5", 5));
  EXPECT_EQ(store.GetInt("key-5", -1), 5);
}

TEST(KeyValueStoreTest, AFolderThatCannotBeWrittenGivesATemporaryStore) {
  bctest::TempDir dir;
  std::string error;
  ASSERT_TRUE(eng::files::WriteAllBytes(dir / "file", "x", 1, error));
  // Three ways the path can be unusable: its folder is missing, its parent is an ordinary file, or
  // the path is itself a folder.
  struct Case {
    std::string path, reason;
  } cases[] = {{dir / "missing/prefs.db", "the folder " + dir / "missing" + " does not exist"},
               {dir / "file/prefs.db", dir / "file" + " is not a folder"},
               {dir.path(), "a folder of that name is in the way"}};
  for (const auto& [path, reason] : cases) {
    eng::KeyValueStore store;
    EXPECT_FALSE(store.Open(path, error));
    // Compares the whole message, so a change to its wording in the store has to be made here too.
    EXPECT_EQ(error, "cannot write the preference file " + path + " (" + reason +
                         "); changes will not be kept after the game ends");
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("Sound", 1));
    EXPECT_EQ(store.GetInt("Sound"), 1);
  }
  // None of the attempts may leave anything behind, not even the missing folder.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"file"});
}

TEST(KeyValueStoreTest, AReadOnlyFileKeepsItsValuesVisibleInTheTemporaryStore) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  std::string error;
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(path, error)) << error;
    store.SetInt("Level", 9);
  }
  std::vector<uint8_t> before = FileBytes(path);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The folder is closed to writing as well, because SQLite creates its journal files beside the
  // database.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  // Root ignores permission bits, so the check has to run without privileges to meet the read-only
  // file at all.
  EXPECT_TRUE(bctest::RunWithoutPrivileges([&] {
    eng::KeyValueStore store;
    std::string e;
    bool ok = !store.Open(path, e) && e.find("changes will not be kept") != std::string::npos && store.IsOpen() &&
              !store.IsPersistent() && store.GetInt("Level") == 9 && store.SetInt("Level", 10) &&
              store.GetInt("Level") == 10;
    if (!ok) std::fprintf(stderr, "unexpected: %s\n", e.c_str());
    return ok;
  }));
  ::chmod(dir.path().c_str(), 0700);
  // The 10 written above lived in the temporary store alone; the file still holds 9.
  EXPECT_EQ(FileBytes(path), before);
}

TEST(KeyValueStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
  bctest::TempDir dir;
  eng::KeyValueStore a, b;
  std::string error;
  ASSERT_TRUE(a.Open(dir / "prefs.db", error)) << error;
  ASSERT_TRUE(b.Open(dir / "prefs.db", error)) << error;
  EXPECT_TRUE(a.SetInt("Level", 2));
  // Neither store is reopened between the writes, so a value remembered from an earlier read would
  // fail here.
  EXPECT_EQ(b.GetInt("Level"), 2);
  EXPECT_TRUE(b.SetInt("Level", 3));
  EXPECT_EQ(a.GetInt("Level"), 3);
}

TEST(KeyValueStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  constexpr int kKeys = 500;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  // The fork comes before any store is opened here, since an SQLite connection must not be carried
  // into a child process.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(go[1]);
    char c;
    // Blocks until the parent has opened its stores and writes one byte, so that both sides write
    // at the same time. Exit code 2 means the release never came, 1 that a write was lost.
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    eng::KeyValueStore store;
    std::string e;
    store.Open(path, e);
    int failures = 0;
    for (int i = 0; i < kKeys; ++i) failures += !store.SetInt("child." + std::to_string(i), i);
    store.Close();  // as a run ends: a write that found the other copy writing goes now
    ::_exit(failures == 0 && store.TakeNotice().find("could not save") == std::string::npos ? 0 : 1);
  }
  ::close(go[0]);
  // Two objects in this process as well, writing alternately.
  eng::KeyValueStore a, b;
  std::string error;
  ASSERT_TRUE(a.Open(path, error)) << error;
  ASSERT_TRUE(b.Open(path, error)) << error;
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ::close(go[1]);
  // Odd numbers go through a and even ones through b, so the two connections in this process
  // compete with each other as well as with the child.
  for (int i = 0; i < kKeys; ++i)
    EXPECT_TRUE((i % 2 ? a : b).SetInt("parent." + std::to_string(i), -i)) << (i % 2 ? a : b).LastError();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  eng::KeyValueStore check;
  ASSERT_TRUE(check.Open(path, error)) << error;
  EXPECT_EQ(check.Entries().size(), 2u * kKeys);
  for (int i = 0; i < kKeys; ++i) {
    // The defaults cannot be mistaken for stored values: the child wrote 0 to 499, so -1 means
    // missing, and the parent wrote 0 down to -499, so 1 does.
    EXPECT_EQ(check.GetInt("child." + std::to_string(i), -1), i);
    EXPECT_EQ(check.GetInt("parent." + std::to_string(i), 1), -i);
  }
}

// Eight copies counting up one key at once: a read followed by a separate write loses
// counts to the copy that wrote in between; Update counts every one.
TEST(KeyValueStoreTest, UpdatesFromManyProcessesAtOnceAllCount) {
  bctest::TempDir dir;
  std::string path = dir / "prefs.db";
  constexpr int kCopies = 8, kEach = 40;
  {
    // Creates the file and closes it again before the forks, so the children compete over updates
    // and not over creating the store, and inherit no open connection.
    eng::KeyValueStore create;
    std::string error;
    ASSERT_TRUE(create.Open(path, error)) << error;
  }
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < kCopies; ++c) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      char ch;
      // End of file reaches all eight children together, where a single byte would wake just one.
      // It comes only once every write end is closed, which is why each child first closes its own
      // copy; otherwise it would wait for itself forever.
      if (::read(go[0], &ch, 1) != 0) ::_exit(2);  // released when the pipe closes
      eng::KeyValueStore store;
      std::string e;
      if (!store.Open(path, e)) ::_exit(3);
      int failures = 0;
      // The function receives the stored count, or 0 while the key is absent, and its result is
      // what gets saved.
      for (int i = 0; i < kEach; ++i) failures += !store.Update("LaunchCounter", 0, [](int32_t n) { return n + 1; });
      store.Close();  // as a run ends: updates that found another copy writing go now
      ::_exit(failures == 0 && store.TakeNotice().find("could not save") == std::string::npos ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  ::close(go[1]);
  // Each child must have ended before the total is read, since its last updates may be saved as
  // late as its Close.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  eng::KeyValueStore check;
  std::string error;
  ASSERT_TRUE(check.Open(path, error)) << error;
  // 8 copies of 40 updates make 320; one overwritten count would give less.
  EXPECT_EQ(check.GetInt("LaunchCounter"), kCopies * kEach);

  int32_t now = 0;
  // For a missing key the function starts from the default, so 41 becomes 42, which is both stored
  // and handed back through the last argument.
  EXPECT_TRUE(check.Update("Fresh", 41, [](int32_t n) { return n + 1; }, &now));
  EXPECT_EQ(now, 42);
  EXPECT_EQ(check.GetInt("Fresh"), 42);
}
