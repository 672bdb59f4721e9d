#pragma once
// Frame-stepped tasks: C++20 coroutines that run across frames.
//
// A task starts eagerly: its first step runs inside the call that creates it. It then waits in
// one of four ways, each resumed at a fixed point of the frame (see Engine::Step):
//   co_await WaitForFixedSteps{n}       right after the FixedUpdate calls of the n-th fixed step
//   co_await WaitForSeconds{s}          after Update, once s seconds of game time have passed
//   co_await WaitForSecondsRealtime{s}  after Update, once s seconds of real time have passed
//   co_await WaitForEndOfFrame{}        after the frame has been drawn
// or waits for another task: co_await SomeCo(...) resumes when that task has finished.
// A wait registered while a pass is running is served by the next pass, never the same one.
// Game time stands still at time scale 0, so do fixed steps; real time goes on.
//
// Coroutine parameters must be taken by value; never make a capturing lambda a coroutine.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

struct TaskPromise;
class TaskScheduler;

class Task {
 public:
  using promise_type = TaskPromise;
  Task() = default;
  explicit Task(std::coroutine_handle<TaskPromise> h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const;
  // Stops the task: it never resumes again; its frame is freed at the next safe point.
  void Cancel();

  bool await_ready() const noexcept { return Done(); }
  void await_suspend(std::coroutine_handle<TaskPromise> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<TaskPromise> h_;
};

struct TaskPromise {
  // A user-declared constructor keeps this from being an aggregate: otherwise C++20 would
  // build the promise from the coroutine's own arguments (parenthesised aggregate init).
  // The task belongs to the engine current when it starts, and waits in that engine's frames.
  TaskPromise() noexcept;
  TaskScheduler* scheduler = nullptr;  // none: no engine was running
  bool running = true;  // eager: the body starts as soon as the coroutine is called
  bool cancelled = false;
  TaskPromise* parent = nullptr;  // task awaiting this one
  TaskPromise* child = nullptr;   // task this one awaits
  std::coroutine_handle<TaskPromise> continuation;
  uint64_t waitSerial = 0;

  ~TaskPromise();
  Task get_return_object() { return Task(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  bool IsCancelled() const;    // this task or one awaiting it was stopped
  bool ChainRunning() const;   // this task or a task it awaits is executing right now
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};
struct WaitForFixedSteps {
  int steps = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TaskPromise> h) const;
  void await_resume() const noexcept {}
};

// Keeps the waiting tasks and resumes them at their points of the frame.
class TaskScheduler {
 public:
  enum class Kind { EndOfFrame, Fixed, GameTime, RealTime };
  void Register(std::coroutine_handle<TaskPromise> h, Kind kind, double value);
  void Forget(uint64_t serial);

  void RunFixedStep();                          // after each fixed step's FixedUpdate
  void RunTimed(double gameTime, double realTime);  // after Update
  void RunEndOfFrame();                         // after drawing
  // Frees the frames of stopped tasks once none of them is executing.
  void CollectGarbage();
  void Bury(std::coroutine_handle<TaskPromise> h);
  void Clear();
  size_t WaitingCount() const { return live_.size(); }
  // When the waiting tasks want to run next, for idle frames: a task waiting for the end of a
  // frame wants every frame; otherwise the earliest game and real times and the fewest fixed
  // steps still to go (infinite and 0 when none waits so).
  struct Due {
    bool everyFrame = false;
    double gameTime = 1e300, realTime = 1e300;
    int fixedSteps = 0;
  };
  Due NextDue() const;

  double gameTime = 0;
  double realTime = 0;

 private:
  struct Entry {
    uint64_t serial;
    double value;  // remaining steps, or time due
  };
  void Resume(uint64_t serial);
  std::unordered_map<uint64_t, std::coroutine_handle<TaskPromise>> live_;
  std::vector<Entry> endOfFrame_, fixed_, gameTimed_, realTimed_;
  std::vector<std::coroutine_handle<TaskPromise>> graveyard_;
  uint64_t nextSerial_ = 1;
};

// The current engine's scheduler (see Engine::Get).
TaskScheduler& Scheduler();

}  // namespace eng
