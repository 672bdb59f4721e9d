#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <thread>

#include "platform/storage/SaveListener.h"
#include "platform/storage/StoreCheckpointer.h"
#include "platform/storage/StoreSql.h"

namespace eng {

using namespace storesql;

namespace {

// How often waiting writes are tried again when nothing new is written.
constexpr auto kRetryInterval = std::chrono::milliseconds(250);
// Quitting waits this long at most for a busy file to take the waiting writes.
constexpr int kCloseBusyMs = 1000;

}  // namespace

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Close() {
  bool saved = true;
  if (open_ && !pending_.empty()) {
    if (waitingForFile_) {
      nextRetry_ = {};
      RetryPendingWrites();
    }
    // SQLite answers some moments of a log being reset or emptied by another copy with an
    // immediate "busy", without waiting: try again until the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseBusyMs);
    while (db_ && !Flush(kCloseBusyMs / 10) && IsBusy(flushCode_) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    saved = pending_.empty();
    if (!saved)
      notice_ = "could not save " + std::to_string(pending_.size()) + " change(s) to the preference file " + path_ +
                (waitingForFile_ ? ": another program still holds it" : ": " + lastError_);
  }
  CloseFile();
  open_ = false;
  waitingForFile_ = false;
  known_.clear();
  pending_.clear();
  return saved;
}

void KeyValueStore::CloseFile() {
  checkpointer_.reset();
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_, &entries_, &touch_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string KeyValueStore::TakeNotice() {
  std::string out;
  out.swap(notice_);
  return out;
}

bool KeyValueStore::Fail(const char* doing) const {
  lastError_ = std::string("cannot ") + doing + " in the preference store " + path_ + ": " +
               (!open_ ? "the store is not open" : db_ ? sqlite3_errmsg(db_) : "the file is not in use");
  return false;
}

void KeyValueStore::Apply(const Op& op, std::map<std::string, int32_t>& values) {
  switch (op.kind) {
    case Op::kSet: values[op.key] = op.value; break;
    case Op::kDelete: values.erase(op.key); break;
    case Op::kDeleteAll: values.clear(); break;
    case Op::kUpdate: {
      auto it = values.find(op.key);
      values[op.key] = op.change(it == values.end() ? op.value : it->second);
      break;
    }
  }
}

void KeyValueStore::ApplyPending(const std::string& key, bool& present, int32_t& value) const {
  for (const Op& op : pending_) {
    if (op.kind == Op::kDeleteAll || (op.kind == Op::kDelete && op.key == key)) present = false;
    if (op.key != key) continue;
    if (op.kind == Op::kSet) value = op.value;
    if (op.kind == Op::kUpdate) value = op.change(present ? value : op.value);
    if (op.kind != Op::kDelete) present = true;
  }
}

// False when the file could not be read (busy, failing); the caller answers from known_.
bool KeyValueStore::ReadFile(const std::string& key, bool& present, int32_t& value) const {
  if (!db_) return false;
  StatementUse use(get_);
  BindKey(get_, key);
  int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail("read a value");
  present = rc == SQLITE_ROW && ReadInt32(get_, 0, value);
  ApplyPending(key, present, value);
  if (present)
    known_[key] = value;
  else
    known_.erase(key);
  return true;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
  if (!open_) {
    Fail("read a value");
    return defaultValue;
  }
  bool present = false;
  int32_t value = 0;
  if (ReadFile(key, present, value)) return present ? value : defaultValue;
  auto it = known_.find(key);
  return it == known_.end() ? defaultValue : it->second;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  if (!open_) return Fail("read a value");
  bool present = false;
  int32_t value = 0;
  if (ReadFile(key, present, value)) return present;
  return known_.count(key) != 0;
}

const int32_t* StoreSnapshot::Find(const std::string& key) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const std::pair<std::string, int32_t>& e, const std::string& k) { return e.first < k; });
  return it != entries.end() && it->first == key ? &it->second : nullptr;
}

std::vector<std::pair<std::string, int32_t>> KeyValueStore::Entries() const {
  if (!open_) {
    Fail("list the values");
    return {};
  }
  if (db_) {
    std::map<std::string, int32_t> values;
    StatementUse use(entries_);
    int rc;
    while ((rc = sqlite3_step(entries_)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(entries_, 0));
      int32_t value = 0;
      if (key && ReadInt32(entries_, 1, value))
        values.emplace(std::string(key, static_cast<size_t>(sqlite3_column_bytes(entries_, 0))), value);
    }
    if (rc == SQLITE_DONE) {
      for (const Op& op : pending_) Apply(op, values);
      known_ = values;
    } else {
      Fail("list the values");
    }
  }
  return {known_.begin(), known_.end()};
}

bool KeyValueStore::SetInt(const std::string& key, int32_t value) {
  return Write(Op{Op::kSet, key, value, nullptr});
}

bool KeyValueStore::DeleteKey(const std::string& key) { return Write(Op{Op::kDelete, key, 0, nullptr}); }

bool KeyValueStore::DeleteAll() { return Write(Op{Op::kDeleteAll, {}, 0, nullptr}); }

bool KeyValueStore::Update(const std::string& key, int32_t defaultValue,
                           const std::function<int32_t(int32_t)>& change, int32_t* result) {
  if (!open_) return Fail("save a value");
  // What the game sees at once, before the write reaches the file; another copy's newer
  // value, read inside the write transaction, wins over this guess.
  int32_t now = change(GetInt(key, defaultValue));
  bool ok = Write(Op{Op::kUpdate, key, defaultValue, change});
  if (ok && db_ && pending_.empty()) now = GetInt(key, defaultValue);
  if (result) *result = now;
  return ok;
}

bool KeyValueStore::Write(Op op) {
  if (!open_) return Fail(op.kind == Op::kSet || op.kind == Op::kUpdate ? "save a value" : "delete a value");
  if (!db_ && !waitingForFile_) {  // in memory only
    Apply(op, known_);
    return true;
  }
  // A newer value for a key makes an older waiting one pointless.
  if (op.kind == Op::kSet || op.kind == Op::kDelete)
    std::erase_if(pending_, [&](const Op& o) { return o.key == op.key && o.kind != Op::kDeleteAll; });
  if (op.kind == Op::kDeleteAll) pending_.clear();
  Apply(op, known_);
  pending_.push_back(std::move(op));
  if (waitingForFile_) {
    RetryPendingWrites();
    return true;
  }
  if (Flush(kFrameBusyMs)) return true;
  if (IsBusy(flushCode_)) {
    if (!busyNoticeGiven_)
      notice_ = "the preference file " + path_ +
                " is in use by another program; changes are kept and saved when it is free";
    busyNoticeGiven_ = true;
    return true;
  }
  return false;  // a failing file (full disk, I/O error): said now, and tried again later
}

bool KeyValueStore::ApplyInTransaction(const Op& op) {
  sqlite3_stmt* s = op.kind == Op::kDelete ? delete_ : op.kind == Op::kDeleteAll ? deleteAll_ : set_;
  int32_t value = op.value;
  if (op.kind == Op::kUpdate) {
    StatementUse use(get_);
    BindKey(get_, op.key);
    int rc = sqlite3_step(get_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
    int32_t stored = op.value;
    if (rc == SQLITE_ROW && !ReadInt32(get_, 0, stored)) stored = op.value;
    value = op.change(stored);
  }
  StatementUse use(s);
  if (op.kind != Op::kDeleteAll) BindKey(s, op.key);
  if (op.kind == Op::kSet || op.kind == Op::kUpdate) sqlite3_bind_int64(s, 2, value);
  return sqlite3_step(s) == SQLITE_DONE;
}

// Writes every waiting change in one transaction, in order; on any failure nothing is
// written and the changes keep waiting.
bool KeyValueStore::Flush(int busyMs) {
  if (pending_.empty()) return true;
  if (!db_) return Fail("save a value");
  nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
  sqlite3_busy_timeout(db_, busyMs);
  // IMMEDIATE takes the write lock before any read, so nobody can change a value between
  // an update's read and its write.
  bool ok = Execute(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
  for (size_t i = 0; ok && i < pending_.size(); ++i) ok = ApplyInTransaction(pending_[i]);
  // Every transaction also rewrites the store's own row, so every commit in a log carries
  // the identity of the store it was written for (see Open).
  if (ok) {
    StatementUse use(touch_);
    ok = sqlite3_step(touch_) == SQLITE_DONE;
  }
  if (ok) ok = Execute(db_, "COMMIT") == SQLITE_OK;
  sqlite3_busy_timeout(db_, kFrameBusyMs);
  if (!ok) {
    flushCode_ = sqlite3_extended_errcode(db_);
    Fail("save a value");
    if (!sqlite3_get_autocommit(db_)) Execute(db_, "ROLLBACK");
    return false;
  }
  flushCode_ = SQLITE_OK;
  pending_.clear();
  if (busyNoticeGiven_) notice_ = "the preference file " + path_ + " is free again; the waiting changes were saved";
  busyNoticeGiven_ = false;
  if (!checkpointer_) checkpointer_ = std::make_unique<StoreCheckpointer>(path_);
  checkpointer_->Poke();
  NotifySaved();
  return true;
}

void KeyValueStore::RetryPendingWrites() {
  if (!open_ || (pending_.empty() && !waitingForFile_)) return;
  auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return;
  nextRetry_ = now + kRetryInterval;
  if (waitingForFile_) {
    std::string why;
    if (OpenFile(path_, 0, why) != Outcome::kOk) return;
    UseFile();
    return;
  }
  Flush(kFrameBusyMs);
}

}  // namespace eng
