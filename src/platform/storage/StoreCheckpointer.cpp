#include "platform/storage/StoreCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/storage/StoreSql.h"

namespace eng {
namespace {

// A few writes in a row (a settings panel, the end of a level) share one checkpoint.
constexpr auto kGather = std::chrono::milliseconds(30);
// Another program holding the file: try again now and then, never in a tight loop.
constexpr auto kRetry = std::chrono::milliseconds(200);
constexpr int kBusyMs = 10;

// Copies the whole log and empties it; false when some of it could not be copied (the file
// is busy) and it must be tried again.
bool Checkpoint(sqlite3*& db, const std::string& path) {
  if (!db) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
      return true;  // the file is gone or changed: nothing to do for it
    }
    sqlite3_busy_timeout(db, kBusyMs);
    // A connection learns that the file keeps a log only when it first reads it.
    storesql::QueryInt(db, "PRAGMA schema_version");
  }
  // PASSIVE never waits for the game's own writes; emptying the log afterwards may, briefly.
  int inLog = 0, copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &inLog, &copied);
  if (storesql::IsBusy(rc) || (rc == SQLITE_OK && copied < inLog)) return false;
  if (rc == SQLITE_OK) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return true;
}

}  // namespace

void StoreCheckpointer::Poke() {
#ifndef __EMSCRIPTEN__  // the browser's store keeps a rollback journal: no log to copy
  std::lock_guard<std::mutex> lock(mutex_);
  poked_ = true;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
#endif
}

StoreCheckpointer::~StoreCheckpointer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    wake_.notify_one();
  }
  if (thread_.joinable()) thread_.join();
}

void StoreCheckpointer::Run() {
  sqlite3* db = nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return poked_ || stop_; });
    if (!poked_) break;
    if (!stop_) wake_.wait_for(lock, kGather, [this] { return stop_; });
    poked_ = false;
    lock.unlock();
    bool done = Checkpoint(db, path_);
    lock.lock();
    if (!done) {
      poked_ = true;
      if (stop_) break;  // the store's own close copies what is left
      wake_.wait_for(lock, kRetry, [this] { return stop_; });
    }
  }
  lock.unlock();
  sqlite3_close_v2(db);
}

}  // namespace eng
