#pragma once
// The preference store: named 32-bit integers kept in an SQLite file.
//
// Every write is its own crash-safe transaction (WAL, synchronous=NORMAL), and every read
// goes to the file, so two running copies of the game see each other's values and never
// overwrite each other's keys. The main file holds the data: the log is copied into it at
// open and, off the game's thread, shortly after every write, so it stays a few pages long.
//
// No call waits long for the file. A write that finds it busy (another program holds its
// lock) or failing (a full disk) is kept, in order, and tried again by RetryPendingWrites(),
// by every later write and on Close(); reads meanwhile answer with the waiting writes
// applied, so the game sees what it stored.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class StoreCheckpointer;

// Every value of a store at one moment, from one read: for many lookups without a query each
// (a list of every level's figures).
struct StoreSnapshot {
  std::vector<std::pair<std::string, int32_t>> entries;  // sorted by key
  const int32_t* Find(const std::string& key) const;   // nullptr: not stored
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const {
    const int32_t* v = Find(key);
    return v ? *v : defaultValue;
  }
};

class KeyValueStore {
 public:
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating when missing) the store at `path`, within about two seconds whatever
  // holds the file. Nothing the user has is ever thrown away, and the game always gets a
  // working store:
  //  - a file that is not a database, or fails its integrity check, is renamed to
  //    `<path>.broken-<unix time>` and a fresh store is started in its place;
  //  - another program's database, a file or folder that cannot be written, or a named
  //    pipe or device at the path or at one of its companions (`-wal`, `-shm`, `-journal`)
  //    gives a store in memory (IsPersistent() false) whose changes end with the game; the
  //    file is left exactly as it was;
  //  - a log (`-wal`) that was written for another store is not applied: it is renamed to
  //    `<path>-wal.foreign-<unix time>`;
  //  - a file another program keeps locked gives the values that can be read (or the
  //    defaults), and the file is taken into use, with every change made meanwhile, once it
  //    is free (IsWaitingForFile()).
  // Returns true when the file opened cleanly. Returns false, with `error` saying what
  // happened and what was done, otherwise; the store is still open then (IsOpen()) and
  // should be used.
  bool Open(const std::string& path, std::string& error);
  // The SQL engine's first statements in a run cost several times what later ones do (in the
  // browser its code is made ready as it first runs): a round of them on a store in memory,
  // for a start that would rather pay that in steps of its own before Open: part 0 makes the
  // tables, part 1 (the larger) makes them and writes and reads.
  static void WarmUp(int part);
  // Saves waiting writes, waiting for the file a little longer than a frame would; false
  // when some could not be saved (TakeNotice() says how many and why).
  bool Close();
  bool IsOpen() const { return open_; }
  bool IsPersistent() const { return open_ && (db_ != nullptr || waitingForFile_); }
  bool IsWaitingForFile() const { return waitingForFile_; }
  const std::string& Path() const { return path_; }

  // A missing key, a stored value outside the 32-bit range or a failed read gives
  // `defaultValue`.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  // The writes return true when the change is stored or kept for a later try because the
  // file is busy; false (LastError()) when the store is closed or the file fails.
  bool SetInt(const std::string& key, int32_t value);
  // Reads a value (or `defaultValue`) and stores change(value) in one write transaction,
  // so another running copy cannot write in between and have its change lost (two
  // starts at once both count). `change` must depend on the value only: while the write
  // waits it is applied again to answer reads. `result`, when given, receives the value
  // now stored (or waiting to be).
  bool Update(const std::string& key, int32_t defaultValue, const std::function<int32_t(int32_t)>& change,
              int32_t* result = nullptr);
  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  std::vector<std::pair<std::string, int32_t>> Entries() const;  // sorted by key
  StoreSnapshot Snapshot() const { return {Entries()}; }

  // Tries the waiting writes (and a file that was busy at open) again; cheap when nothing
  // waits and at most a few times a second otherwise. Meant to be called every frame.
  void RetryPendingWrites();
  bool HasPendingWrites() const { return !pending_.empty(); }

  // The message for the most recent failed call.
  const std::string& LastError() const { return lastError_; }
  // News for the log that is not a failed call ("... is in use by another program; changes
  // are kept ...", "... is free again ..."); empty when there is none. Taking it clears it.
  std::string TakeNotice();

 private:
  struct Op {
    enum Kind { kSet, kDelete, kDeleteAll, kUpdate } kind;
    std::string key;
    int32_t value = 0;  // kSet; the default for kUpdate
    std::function<int32_t(int32_t)> change;
  };
  enum class Outcome { kOk, kBroken, kUnwritable, kForeign, kBusy };
  Outcome OpenFile(const std::string& path, int busyMs, std::string& why);
  Outcome AdoptFile(std::string& why);
  Outcome KeepForeignLog(const std::string& path, int busyMs, std::string& why);
  void OpenInMemory();
  bool Prepare(std::string& why);
  void CopyReadableEntries(const std::string& path, bool mainFileOnly);
  void UseFile();  // the file just opened becomes the store; waiting writes go into it

  bool Write(Op op);
  bool Flush(int busyMs);
  bool ApplyInTransaction(const Op& op);
  static void Apply(const Op& op, std::map<std::string, int32_t>& values);
  void ApplyPending(const std::string& key, bool& present, int32_t& value) const;
  bool ReadFile(const std::string& key, bool& present, int32_t& value) const;
  bool Fail(const char* doing) const;
  void CloseFile();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* entries_ = nullptr;
  sqlite3_stmt* touch_ = nullptr;
  bool open_ = false;
  bool waitingForFile_ = false;
  bool busyNoticeGiven_ = false;
  int flushCode_ = 0;  // the SQLite result of the last write attempt
  std::string path_;
  // What the store last saw of the file, with the waiting writes applied: the answer while
  // the file cannot be read, and the whole store when it lives in memory.
  mutable std::map<std::string, int32_t> known_;
  std::vector<Op> pending_;
  std::chrono::steady_clock::time_point nextRetry_{};
  std::unique_ptr<StoreCheckpointer> checkpointer_;
  mutable std::string lastError_;
  std::string notice_;
  std::string foreignLogKeptAs_;  // set by an open that put another store's log aside
};

}  // namespace eng
