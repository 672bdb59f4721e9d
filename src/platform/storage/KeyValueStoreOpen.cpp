// Opening the preference store: whatever stands at its path (a damaged file, another
// program's database, a pipe, a log written for another store, a file held locked) the
// game gets a working store within a bounded time and nothing the user has is lost.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <thread>

#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreCheckpointer.h"
#include "platform/storage/StoreSql.h"

namespace eng {

using namespace storesql;

namespace {

// Start-up waits this long at most for a file another program holds.
constexpr auto kOpenWait = std::chrono::milliseconds(1500);
constexpr int kOpenBusyMs = 100;
// Marks the file as this game's store in SQLite's header ("BCKV").
constexpr int kApplicationId = 0x42434B56;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store(id INTEGER NOT NULL, writes INTEGER NOT NULL);";

std::string Stamp() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

// What is wrong with one of the store's files, or empty when it is a regular file or
// absent. SQLite would block opening a pipe, or fail with "disk I/O error" on every write.
std::string Trouble(const std::string& path, bool isMain) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      if (isMain && ::access(path.c_str(), R_OK) != 0 && errno == EACCES)
        return path + " cannot be read (" + std::strerror(EACCES) + ")";
      return {};
    }
    if (isMain && S_ISDIR(st.st_mode)) return "a folder of that name is in the way";
  } else if (errno == ENOENT || errno == ENOTDIR) {
    return {};  // absent (a link to a file not made yet is made where it points)
  }
  return path + " " + files::DescribeNonFile(path);
}

off_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

// SQLite takes a file shorter than one page for an empty database and writes over it; a
// few stray bytes where the preferences should be are kept for the user instead. Told by
// the size alone: the file is not opened behind SQLite's back, since closing any descriptor
// of it would drop the locks this process's other connections hold on it (POSIX locks), and
// another copy of the game could then delete a log still in use.
bool HasForeignHeader(const std::string& path) {
  const off_t size = FileSize(path);
  return size > 0 && size < 512;
}

std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  const char* hex = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + query;
}

sqlite3* OpenReadOnly(const std::string& path, const char* query) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(FileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

// The identity the main file alone holds (its log left out), if it has one.
std::optional<sqlite3_int64> MainFileIdentity(const std::string& path) {
  if (FileSize(path) == 0) return std::nullopt;
  sqlite3* db = OpenReadOnly(path, "?immutable=1");
  std::optional<sqlite3_int64> id = db ? QueryInt(db, "SELECT id FROM store") : std::nullopt;
  sqlite3_close_v2(db);
  return id;
}

bool ReadEntries(sqlite3* db, const std::function<void(std::string, int32_t)>& add) {
  sqlite3_stmt* s = nullptr;
  bool ok = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    int32_t v = 0;
    if (key && ReadInt32(s, 1, v)) add(std::string(key, static_cast<size_t>(sqlite3_column_bytes(s, 0))), v);
  }
  sqlite3_finalize(s);
  return ok && rc == SQLITE_DONE;
}

void MoveAlong(const std::string& from, const std::string& to) {
  if (files::FileExists(from)) std::rename(from.c_str(), to.c_str());
}

std::string FreeName(const std::string& base) {
  std::string name = base;
  for (int n = 2; (files::FileExists(name) || files::DirectoryExists(name)) && n < 1000; ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

// Keeps the damaged file for the user (it may still be rescued by hand) under a name
// no earlier rescue used.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& why) {
  movedTo = FreeName(path + ".broken-" + Stamp());
  if (std::rename(path.c_str(), movedTo.c_str()) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // A journal belongs to the file it was written for; it must not be replayed into
  // the fresh store.
  MoveAlong(path + "-wal", movedTo + "-wal");
  MoveAlong(path + "-journal", movedTo + "-journal");
  ::unlink((path + "-shm").c_str());
  return true;
}

std::string TableList(sqlite3* db, int& rc, bool& onlyOurs) {
  sqlite3_stmt* s = nullptr;
  std::string names;
  onlyOurs = true;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &s, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    if ((rc = sqlite3_step(s)) != SQLITE_ROW) break;
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string n = name ? name : "";
    if (n != "kv" && n != "store") onlyOurs = false;
    names += (names.empty() ? "" : ", ") + n;
  }
  sqlite3_finalize(s);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return names;
}

}  // namespace

bool KeyValueStore::Open(const std::string& path, std::string& error) {
  Close();
  lastError_.clear();
  notice_.clear();
  path_ = path;
  open_ = true;
  auto finish = [&](std::string message) {
    error = std::move(message);
    lastError_ = error;
    return false;
  };
  if (path.empty()) {
    OpenInMemory();
    return finish("no file was named for the preferences; changes will not be kept after the game ends");
  }
  // `read`: 'a' all of the file as SQLite reads it, 'm' the main file alone, 'n' nothing.
  auto unwritable = [&](const std::string& why, char read = 'a') {
    OpenInMemory();
    if (read != 'n') CopyReadableEntries(path, read == 'm');
    return finish("cannot write the preference file " + path + " (" + why +
                  "); changes will not be kept after the game ends");
  };
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    std::string trouble = Trouble(path + companion, !*companion);
    if (trouble.empty()) continue;
    // The main file alone can still be read; a pipe or device is never opened.
    return unwritable(trouble, *companion ? 'm' : 'n');
  }

  std::string why, logNote;
  auto deadline = std::chrono::steady_clock::now() + kOpenWait;
  Outcome outcome;
  for (;;) {
    outcome = OpenFile(path, kOpenBusyMs, why);
    if (outcome == Outcome::kOk && !foreignLogKeptAs_.empty()) {
      logNote = "the preference file " + path + " had a log (" + path +
                "-wal) written for another store; it was not applied and was kept as " + foreignLogKeptAs_;
      foreignLogKeptAs_.clear();
    }
    // Several copies of the game starting at once on a new file: setting the file up can be
    // refused as busy without waiting (SQLite does so where waiting could deadlock).
    if (outcome != Outcome::kBusy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  switch (outcome) {
    case Outcome::kOk:
      UseFile();
      if (!logNote.empty()) return finish(logNote);
      return true;
    case Outcome::kBusy: {
      OpenInMemory();
      CopyReadableEntries(path, false);
      waitingForFile_ = true;
      return finish("the preference file " + path + " is in use by another program (" + why + "); the game starts " +
                    (known_.empty() ? "with the default values" : "with the values it could read") +
                    " and saves changes once the file is free");
    }
    case Outcome::kForeign:
      OpenInMemory();
      return finish("the preference file " + path + " is another program's database (" + why +
                    "); it was left as it is, and changes will not be kept after the game ends");
    case Outcome::kUnwritable:
      return unwritable(why);
    case Outcome::kBroken:
      break;
  }

  std::string movedTo, moveWhy;
  if (MoveAside(path, movedTo, moveWhy)) {
    std::string why2;
    if (OpenFile(path, kOpenBusyMs, why2) == Outcome::kOk) {
      UseFile();
      return finish("the preference file " + path + " was damaged (" + why + "); it was kept as " + movedTo +
                    " and a fresh store was started");
    }
    why = why2;
  } else {
    why += "; it could not be moved aside: " + moveWhy;
  }
  OpenInMemory();
  return finish("the preference file " + path + " is damaged (" + why +
                "); the game is using a temporary store and changes will not be kept after the game ends");
}

KeyValueStore::Outcome KeyValueStore::OpenFile(const std::string& path, int busyMs, std::string& why) {
  CloseFile();
  why.clear();
  if (HasForeignHeader(path)) {
    why = "file is not a database";
    return Outcome::kBroken;
  }
  // A log with no index beside it (-shm) is one nobody has open: only such a log can have
  // been put there from elsewhere, and only then is the main file read past SQLite (its
  // identity, before SQLite sees the log; the log is checked against it below). A file in
  // use by other connections is never opened behind their backs.
  const bool hasLog = FileSize(path + "-wal") > 0 && !files::FileExists(path + "-shm");
  std::optional<sqlite3_int64> mainId = hasLog ? MainFileIdentity(path) : std::nullopt;

  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    why = Message(db_, code);
    CloseFile();
    if (IsBusy(code)) return Outcome::kBusy;
    return IsBrokenCode(code) ? Outcome::kBroken : Outcome::kUnwritable;
  };
  if (rc != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_CANTOPEN) {
      // SQLite says only "unable to open database file"; say which part is wrong.
      std::string folder = files::ParentPath(path);
      if (files::FileExists(folder))
        why = folder + " is not a folder";
      else if (!files::DirectoryExists(folder))
        why = "the folder " + folder + " does not exist";
      else if (!files::IsWritableDirectory(folder))
        why = "the folder " + folder + " cannot be written";
      if (!why.empty()) {
        CloseFile();
        return Outcome::kUnwritable;
      }
    }
    return fail(rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Until the file is known to be this store's with its own log, closing must not copy the
  // log into it (SQLite does so when the last connection closes).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Before journal_mode: switching to WAL takes a lock and can itself be busy.
  sqlite3_busy_timeout(db_, busyMs);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    CloseFile();
    return Outcome::kUnwritable;
  }

  // SQLite applies any log beside the file, whoever wrote it: a log copied in from another
  // folder would show that folder's values. Every commit this store makes rewrites its row
  // with the store's identity, so a log whose view of the row differs from the main file's
  // was written for another store. (A store from before identities trusts its log once.)
  if (hasLog && mainId) {
    std::optional<sqlite3_int64> seen = QueryInt(db_, "SELECT id FROM store", &rc);
    if (IsBusy(rc)) return fail(rc);
    if (seen != mainId) {
      CloseFile();
      return KeepForeignLog(path, busyMs, why);
    }
  }

  // Is it this game's? Another program's database stays as it is.
  std::optional<sqlite3_int64> app = QueryInt(db_, "PRAGMA application_id", &rc);
  if (rc != SQLITE_OK) return fail(rc);
  bool onlyOurs = true;
  std::string tables = TableList(db_, rc, onlyOurs);
  if (rc != SQLITE_OK) return fail(rc);
  if (app.value_or(0) != kApplicationId && !(app.value_or(0) == 0 && onlyOurs)) {
    why = tables.empty() ? "it is marked as another program's" : "it holds the tables " + tables;
    CloseFile();
    return Outcome::kForeign;
  }

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (verdict != "ok") {
    // SQLite lists each problem on a line of its own; the log gets one line.
    for (char& c : verdict)
      if (c == '\n') c = ';';
    why = "integrity check: " + verdict;
    CloseFile();
    return Outcome::kBroken;
  }

#ifdef __EMSCRIPTEN__
  // The browser's file system has no shared memory for a WAL index: a rollback journal.
  if ((rc = Execute(db_, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return fail(rc);
#else
  if ((rc = Execute(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
#endif
  if ((rc = Execute(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
  // Emptied logs are cut back to this size instead of keeping their largest length.
  Execute(db_, "PRAGMA journal_size_limit=32768");
  Outcome adopted = AdoptFile(why);
  if (adopted != Outcome::kOk) return adopted;
  // At start the log is copied in and emptied (it holds at most a few writes the last run
  // made just before it ended); cheap, and done before the first frame.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db_, kFrameBusyMs);
  return Outcome::kOk;
}

// Makes the file this game's store: the tables, the identity and the header's mark.
KeyValueStore::Outcome KeyValueStore::AdoptFile(std::string& why) {
  auto fail = [&](int code) {
    why = Message(db_, code);
    if (db_ && !sqlite3_get_autocommit(db_)) Execute(db_, "ROLLBACK");
    CloseFile();
    if (IsBusy(code)) return Outcome::kBusy;
    return IsBrokenCode(code) ? Outcome::kBroken : Outcome::kUnwritable;
  };
  int rc = Execute(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  std::optional<sqlite3_int64> id = QueryInt(db_, "SELECT id FROM store", &rc);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail(rc);
  if (!id) {
    std::random_device device;
    sqlite3_int64 fresh = (static_cast<sqlite3_int64>(device()) << 30) ^ device();
    std::string sql = "INSERT INTO store(id, writes) VALUES(" + std::to_string(fresh) + ", 0)";
    if ((rc = Execute(db_, sql.c_str())) != SQLITE_OK) return fail(rc);
  }
  if ((rc = Execute(db_, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str())) != SQLITE_OK)
    return fail(rc);
  if ((rc = Execute(db_, "COMMIT")) != SQLITE_OK) return fail(rc);
  if (!Prepare(why)) {
    // The file is a database, but its tables are not ones this game wrote.
    why = "unexpected contents: " + why;
    CloseFile();
    return Outcome::kBroken;
  }
  return Outcome::kOk;
}

// The log is kept beside the file under a new name, for the user to look at.
KeyValueStore::Outcome KeyValueStore::KeepForeignLog(const std::string& path, int busyMs, std::string& why) {
  std::string keptAs = FreeName(path + "-wal.foreign-" + Stamp());
  if (std::rename((path + "-wal").c_str(), keptAs.c_str()) != 0) {
    why = "its log " + path + "-wal was written for another store and cannot be moved aside: " +
          std::strerror(errno);
    return Outcome::kUnwritable;
  }
  ::unlink((path + "-shm").c_str());
  foreignLogKeptAs_ = keptAs;
  return OpenFile(path, busyMs, why);
}

void KeyValueStore::WarmUp(int part) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (part > 0)
      sqlite3_exec(db,
                   "PRAGMA application_id; PRAGMA quick_check; BEGIN IMMEDIATE; "
                   "INSERT OR REPLACE INTO kv(key, value) VALUES('warm', 1); SELECT value FROM kv WHERE key = 'warm'; "
                   "SELECT name FROM sqlite_master WHERE type = 'table'; DELETE FROM kv WHERE key = 'warm'; COMMIT",
                   nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

void KeyValueStore::OpenInMemory() {
  CloseFile();
  known_.clear();
}

bool KeyValueStore::Prepare(std::string& why) {
  struct Item {
    sqlite3_stmt** stmt;
    const char* sql;
  } items[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
      {&entries_, "SELECT key, value FROM kv ORDER BY key"},
      {&touch_, "UPDATE store SET writes = writes + 1"},
  };
  for (auto& item : items) {
    int rc = sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
    if (rc != SQLITE_OK) {
      why = Message(db_, rc);
      return false;
    }
  }
  return true;
}

void KeyValueStore::UseFile() {
  bool wasWaiting = waitingForFile_;
  waitingForFile_ = false;
  Entries();  // what the file holds, with the changes made while it was busy on top
  bool saved = Flush(kFrameBusyMs);
  if (wasWaiting)
    notice_ = "the preference file " + path_ + " is free again" +
              (saved ? "; the changes made meanwhile were saved" : "; the changes made meanwhile still wait");
}

// So that a player whose folder became read-only (or whose file another program holds)
// still sees their progress. A WAL database normally needs its -shm file even to read; when
// that cannot be made, the file is read as immutable, which misses only writes not yet
// checkpointed.
void KeyValueStore::CopyReadableEntries(const std::string& path, bool mainFileOnly) {
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    if (mainFileOnly && query[1] == 'm') continue;
    sqlite3* ro = OpenReadOnly(path, query);
    if (!ro) continue;
    sqlite3_busy_timeout(ro, kFrameBusyMs);
    std::map<std::string, int32_t> found;
    bool ok = ReadEntries(ro, [&](std::string key, int32_t v) { found[std::move(key)] = v; });
    sqlite3_close_v2(ro);
    if (ok) {
      known_ = std::move(found);
      return;
    }
  }
}

}  // namespace eng
