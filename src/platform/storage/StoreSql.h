#pragma once
// Small SQLite helpers shared by the preference store's files.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

namespace eng::storesql {

// How long a call made during a frame waits for another copy's write to finish: the other
// copy's transactions take microseconds, and a frame must not stall.
constexpr int kFrameBusyMs = 10;

inline bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
inline bool IsBrokenCode(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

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

inline void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

inline bool ReadInt32(sqlite3_stmt* s, int column, int32_t& out) {
  if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return false;
  sqlite3_int64 v = sqlite3_column_int64(s, column);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Runs a statement that may return rows, ignoring them (PRAGMA journal_mode answers
// with one).
inline int Execute(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  do rc = sqlite3_step(s);
  while (rc == SQLITE_ROW);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first column of the first row as a number; nothing when there is no row or the
// statement fails (`rc` tells which).
inline std::optional<sqlite3_int64> QueryInt(sqlite3* db, const char* sql, int* rcOut = nullptr) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  std::optional<sqlite3_int64> out;
  if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER)
    out = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  if (rcOut) *rcOut = rc == SQLITE_ROW ? SQLITE_OK : rc;
  return out;
}

inline std::string Message(sqlite3* db, int rc) {
  const char* m = db ? sqlite3_errmsg(db) : nullptr;
  return m && *m && std::string(m) != "not an error" ? std::string(m) : std::string(sqlite3_errstr(rc));
}

}  // namespace eng::storesql
