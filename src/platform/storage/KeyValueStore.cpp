#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>

#include "platform/storage/Files.h"
#include "platform/storage/SaveListener.h"

namespace eng {
namespace {

// Another running copy may hold the write lock for a moment; waiting is far better
// than losing a write to SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

bool IsBrokenCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a cached statement however the call using it ends, so the next call starts
// clean and no read transaction is left open (which would hide other copies' writes).
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

bool ReadInt32(sqlite3_stmt* s, int column, int32_t& out) {
  if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return false;
  sqlite3_int64 v = sqlite3_column_int64(s, column);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Runs a statement that may return rows, ignoring them (PRAGMA journal_mode answers
// with one).
int Execute(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  do rc = sqlite3_step(s);
  while (rc == SQLITE_ROW);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Message(sqlite3* db, int rc) {
  const char* m = db ? sqlite3_errmsg(db) : nullptr;
  return m && *m ? std::string(m) : std::string(sqlite3_errstr(rc));
}

// SQLite takes a file shorter than one page for an empty database and writes over it;
// a few stray bytes where the preferences should be are kept for the user instead.
bool HasForeignHeader(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char header[16] = {};
  size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return n > 0 && (n < sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0);
}

void MoveAlong(const std::string& from, const std::string& to) {
  if (files::FileExists(from)) std::rename(from.c_str(), to.c_str());
}

// Keeps the damaged file for the user (it may still be rescued by hand) under a name
// no earlier rescue used.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& why) {
  std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  movedTo = base;
  for (int n = 2; files::FileExists(movedTo) && n < 1000; ++n) movedTo = base + "-" + std::to_string(n);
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

}  // namespace

bool KeyValueStore::Open(const std::string& path, std::string& error) {
  Close();
  lastError_.clear();
  path_ = path;
  std::string why;
  if (path.empty()) {
    OpenInMemory(why);
    error = "no file was named for the preferences; changes will not be kept after the game ends";
    lastError_ = error;
    return false;
  }

  Outcome outcome = OpenFile(path, why);
  // Several copies of the game starting at once on a new file: setting the file up can be
  // refused as busy without waiting (SQLite does so where waiting could deadlock). Try again
  // for as long as a busy write would have waited.
  for (int waited = 0; outcome == Outcome::kBusy && waited < kBusyTimeoutMs; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    outcome = OpenFile(path, why);
  }
  if (outcome == Outcome::kOk) return true;

  if (outcome == Outcome::kBroken) {
    std::string movedTo, moveWhy;
    if (MoveAside(path, movedTo, moveWhy)) {
      std::string why2;
      if (OpenFile(path, why2) == Outcome::kOk) {
        error = "the preference file " + path + " was damaged (" + why + "); it was kept as " + movedTo +
                " and a fresh store was started";
        lastError_ = error;
        return false;
      }
      why = why2;
    } else {
      why += "; it could not be moved aside: " + moveWhy;
    }
    std::string memoryWhy;
    OpenInMemory(memoryWhy);
    error = "the preference file " + path + " is damaged (" + why +
            "); the game is using a temporary store and changes will not be kept after the game ends";
    lastError_ = error;
    return false;
  }

  if (!OpenInMemory(error)) {
    lastError_ = error;
    return false;
  }
  CopyReadableEntries(path);
  error = "cannot write the preference file " + path + " (" + why +
          "); changes will not be kept after the game ends";
  lastError_ = error;
  return false;
}

KeyValueStore::Outcome KeyValueStore::OpenFile(const std::string& path, std::string& why) {
  Close();
  why.clear();
  if (HasForeignHeader(path)) {
    why = "file is not a database";
    return Outcome::kBroken;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    why = Message(db_, code);
    Close();
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return Outcome::kBusy;
    return IsBrokenCode(code) ? Outcome::kBroken : Outcome::kUnwritable;
  };
  if (rc != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_CANTOPEN) {
      // SQLite says only "unable to open database file"; say which part is wrong.
      std::string folder = files::ParentPath(path);
      if (files::DirectoryExists(path))
        why = "a folder of that name is in the way";
      else if (files::FileExists(folder))
        why = folder + " is not a folder";
      else if (!files::DirectoryExists(folder))
        why = "the folder " + folder + " does not exist";
      if (!why.empty()) {
        Close();
        return Outcome::kUnwritable;
      }
    }
    return fail(rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Before journal_mode: switching to WAL takes a lock and can itself be busy.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    Close();
    return Outcome::kUnwritable;
  }
#ifdef __EMSCRIPTEN__
  // The browser's file system has no shared memory for a WAL index: a rollback journal.
  if ((rc = Execute(db_, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return fail(rc);
#else
  if ((rc = Execute(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
#endif
  if ((rc = Execute(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
  // Quitting must be quick: a checkpoint on close copies the whole write-ahead log of the
  // session into the file and waits for the disk, seconds on a busy one. The log stays beside
  // the file instead (every write in it is already safe) and the next open carries it on.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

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
    why = "integrity check: " + verdict;
    Close();
    return Outcome::kBroken;
  }

  if ((rc = Execute(db_, kSchema)) != SQLITE_OK) return fail(rc);
  if (!Prepare(why)) {
    // The file is a database, but its kv table is not one this game wrote.
    why = "unexpected contents: " + why;
    Close();
    return Outcome::kBroken;
  }
  persistent_ = true;
  return Outcome::kOk;
}

bool KeyValueStore::OpenInMemory(std::string& why) {
  Close();
  int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = Execute(db_, kSchema);
  if (rc != SQLITE_OK || !Prepare(why)) {
    why = "cannot start even a temporary preference store: " + Message(db_, rc);
    Close();
    return false;
  }
  persistent_ = false;
  return true;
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

namespace {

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

}  // namespace

// So that a player whose folder became read-only still sees their progress. A WAL
// database normally needs its -shm file even to read; when that cannot be made, the
// file is read as immutable, which misses only writes not yet checkpointed.
void KeyValueStore::CopyReadableEntries(const std::string& path) {
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* ro = nullptr;
    std::vector<std::pair<std::string, int32_t>> found;
    bool ok = sqlite3_open_v2(FileUri(path, query).c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                  SQLITE_OK &&
              ReadEntries(ro, [&](std::string key, int32_t v) { found.emplace_back(std::move(key), v); });
    sqlite3_close_v2(ro);
    if (ok) {
      for (const auto& [key, value] : found) SetInt(key, value);
      return;
    }
  }
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_, &entries_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
}

bool KeyValueStore::Fail(const char* doing) const {
  lastError_ = std::string("cannot ") + doing + " in the preference store " + path_ + ": " +
               (db_ ? sqlite3_errmsg(db_) : "the store is not open");
  return false;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
  if (!db_) {
    Fail("read a value");
    return defaultValue;
  }
  StatementUse use(get_);
  BindKey(get_, key);
  int rc = sqlite3_step(get_);
  int32_t value = defaultValue;
  if (rc == SQLITE_ROW) {
    if (!ReadInt32(get_, 0, value)) value = defaultValue;
  } else if (rc != SQLITE_DONE) {
    Fail("read a value");
  }
  return value;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  if (!db_) return Fail("read a value");
  StatementUse use(get_);
  BindKey(get_, key);
  int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read a value");
  return rc == SQLITE_ROW;
}

bool KeyValueStore::SetInt(const std::string& key, int32_t value) {
  if (!db_) return Fail("save a value");
  StatementUse use(set_);
  BindKey(set_, key);
  sqlite3_bind_int64(set_, 2, value);
  if (sqlite3_step(set_) != SQLITE_DONE) return Fail("save a value");
  return Saved();
}

bool KeyValueStore::Update(const std::string& key, int32_t defaultValue,
                           const std::function<int32_t(int32_t)>& change, int32_t* result) {
  if (!db_) return Fail("save a value");
  // IMMEDIATE takes the write lock before the read (waiting out other copies for up to
  // the busy timeout), so nobody can change the value between our read and our write.
  if (Execute(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return Fail("save a value");
  int32_t value = change(GetInt(key, defaultValue));
  if (!SetInt(key, value)) {
    std::string why = lastError_;
    Execute(db_, "ROLLBACK");
    lastError_ = why;
    return false;
  }
  if (Execute(db_, "COMMIT") != SQLITE_OK) {
    Fail("save a value");
    Execute(db_, "ROLLBACK");
    return false;
  }
  if (result) *result = value;
  return Saved();
}

bool KeyValueStore::DeleteKey(const std::string& key) {
  if (!db_) return Fail("delete a value");
  StatementUse use(delete_);
  BindKey(delete_, key);
  if (sqlite3_step(delete_) != SQLITE_DONE) return Fail("delete a value");
  return Saved();
}

bool KeyValueStore::DeleteAll() {
  if (!db_) return Fail("delete all values");
  StatementUse use(deleteAll_);
  if (sqlite3_step(deleteAll_) != SQLITE_DONE) return Fail("delete all values");
  return Saved();
}

bool KeyValueStore::Saved() const {
  // Inside a transaction the change is not in the file yet: the commit tells instead.
  if (persistent_ && sqlite3_get_autocommit(db_)) NotifySaved();
  return true;
}

std::vector<std::pair<std::string, int32_t>> KeyValueStore::Entries() const {
  std::vector<std::pair<std::string, int32_t>> out;
  if (!db_) {
    Fail("list the values");
    return out;
  }
  StatementUse use(entries_);
  int rc;
  while ((rc = sqlite3_step(entries_)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(entries_, 0));
    int32_t value = 0;
    if (key && ReadInt32(entries_, 1, value))
      out.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(entries_, 0))), value);
  }
  if (rc != SQLITE_DONE) Fail("list the values");
  return out;
}

}  // namespace eng
