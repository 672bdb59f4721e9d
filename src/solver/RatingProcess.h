#pragma once
// Rates a layout in a child process: the game's own binary with "--rate-level FILE --seeds K
// --progress", the layout in a private temporary file. The solver needs an engine of its own
// and the engine is one per process, so the games cannot run beside the live editor; a child
// also keeps the frame loop free: Poll() reads what the child has written so far and never
// waits. Cancel() or the destructor ends the child and removes the file.
//
// Desktop only: the browser build has no processes, and Available() says so.
#include <cstdint>
#include <string>
#include <vector>

namespace bubble {

class RatingProcess {
 public:
  enum class State { Idle, Running, Done, Failed };

  RatingProcess() = default;
  ~RatingProcess();
  RatingProcess(const RatingProcess&) = delete;
  RatingProcess& operator=(const RatingProcess&) = delete;

  static bool Available();
  // The binary that rates; the running one unless set (tests name the game's binary).
  std::string executable;
  // More arguments for the child's rating, such as the player model ("--player", "person").
  std::vector<std::string> extraArgs;

  // Writes the level image and starts the child; false with a reason when it could not.
  bool Start(const std::vector<uint8_t>& levelPng, int32_t seeds, std::string& error);
  // Reads what has arrived and notices the child's end. Never blocks.
  State Poll();
  // Ends a running child at once; the state goes back to Idle.
  void Cancel();

  State state() const { return state_; }
  int32_t gamesDone() const { return done_; }
  int32_t games() const { return total_; }
  int32_t wins() const { return wins_; }
  int32_t medianShots() const { return shots_; }
  int32_t quickShots() const { return quick_; }
  int32_t fewestLeft() const { return left_; }
  const std::string& error() const { return error_; }
  // The level file the child reads, while it exists.
  const std::string& levelFile() const { return file_; }

 private:
  void HandleLine(const std::string& line);
  void Finish(int status);
  void Reap(bool kill);
  void RemoveFile();

  State state_ = State::Idle;
  int pid_ = -1;
  int fd_ = -1;
  std::string file_;
  std::string pending_;  // a line not yet ended
  std::string lastOther_;
  bool gotResult_ = false;
  int32_t done_ = 0, total_ = 0, wins_ = 0, shots_ = 0, quick_ = 0, left_ = 0;
  std::string error_;
};

}  // namespace bubble
