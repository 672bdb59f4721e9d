#pragma once
// The preference store: named 32-bit integers kept in an SQLite file.
//
// Every write is its own crash-safe transaction (WAL, synchronous=NORMAL), and every
// read goes to the file, so two running copies of the game see each other's values
// and never overwrite each other's keys.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  KeyValueStore() = default;
  ~KeyValueStore() { Close(); }
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating when missing) the store at `path`. Nothing the user has is ever
  // thrown away, and the game always gets a working store:
  //  - a file that is not a database, or fails its integrity check, is renamed to
  //    `<path>.broken-<unix time>` and a fresh store is started in its place;
  //  - a file or folder that cannot be written gives an in-memory store
  //    (IsPersistent() false) whose changes end with the game.
  // Returns true when the file opened cleanly. Returns false, with `error` saying
  // what happened and what was done, after either fallback; the store is still open
  // then (IsOpen()) and should be used.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  bool IsPersistent() const { return db_ != nullptr && persistent_; }
  const std::string& Path() const { return path_; }

  // A missing key, a stored value outside the 32-bit range or a failed read gives
  // `defaultValue`.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  bool SetInt(const std::string& key, int32_t value);
  // Reads a value (or `defaultValue`) and stores change(value) in one write transaction,
  // so another running copy cannot write in between and have its change lost (two
  // starts at once both count). `result`, when given, receives the value now stored.
  bool Update(const std::string& key, int32_t defaultValue, const std::function<int32_t(int32_t)>& change,
              int32_t* result = nullptr);
  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  std::vector<std::pair<std::string, int32_t>> Entries() const;  // sorted by key

  // The message for the most recent failed call.
  const std::string& LastError() const { return lastError_; }

 private:
  enum class Outcome { kOk, kBroken, kUnwritable, kBusy };
  Outcome OpenFile(const std::string& path, std::string& why);
  bool OpenInMemory(std::string& why);
  bool Prepare(std::string& why);
  void CopyReadableEntries(const std::string& path);
  bool Fail(const char* doing) const;
  bool Saved() const;  // tells the save listener about a write that reached the file

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* entries_ = nullptr;
  bool persistent_ = false;
  std::string path_;
  mutable std::string lastError_;
};

}  // namespace eng
