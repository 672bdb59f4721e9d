#pragma once
// Copies the preference store's log into its main file on a thread of its own, shortly
// after each write, so the main file holds the data and the log stays a few pages long
// without the game's frame ever waiting for the disk.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class StoreCheckpointer {
 public:
  explicit StoreCheckpointer(std::string path) : path_(std::move(path)) {}
  ~StoreCheckpointer();  // finishes a checkpoint asked for, then stops
  StoreCheckpointer(const StoreCheckpointer&) = delete;
  StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

  // A write was committed: copy the log soon. The thread starts on the first call.
  void Poke();

 private:
  void Run();

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool poked_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace eng
