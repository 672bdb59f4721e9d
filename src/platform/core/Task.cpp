/*
 * Suspends, resumes and frees coroutine tasks. A waiting task is registered under a serial, and
 * the Run passes resume it when its frame end, fixed step or time comes. Tasks awaiting each other
 * form a chain of parent and child links, and a finished child resumes its parent directly. The
 * wait lists hold serials while live_ holds the handles, so freeing a frame leaves only a stale
 * serial, which is skipped.
 */
#include "platform/core/Task.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/Engine.h"

namespace eng {

TaskScheduler& Scheduler() { return Engine::Get().scheduler(); }

namespace {
TaskScheduler& SchedulerOf(TaskPromise& p) {
  // A promise made while no engine existed has no scheduler yet and is bound at first need.
  if (!p.scheduler) p.scheduler = &Scheduler();
  return *p.scheduler;
}
}  // namespace

TaskPromise::TaskPromise() noexcept : scheduler(Engine::Exists() ? &Engine::Get().scheduler() : nullptr) {}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    Cancel();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Task::~Task() { Cancel(); }

bool Task::Done() const { return !h_ || h_.done(); }

void Task::Cancel() {
  if (!h_) return;
  auto h = h_;
  // Cleared first, so a second Cancel reached while the frame is destroyed does nothing.
  h_ = {};
  h.promise().cancelled = true;
  // A running frame cannot be destroyed, as when a task stops itself, nor can one whose awaited
  // child is running; those wait in the graveyard for CollectGarbage.
  if (h.done() || !h.promise().ChainRunning()) {
    // Detach from a parent that might still point at us, then free at once.
    if (h.promise().parent) h.promise().parent->child = nullptr;
    h.destroy();
  } else {
    SchedulerOf(h.promise()).Bury(h);
  }
}

void Task::await_suspend(std::coroutine_handle<TaskPromise> parent) noexcept {
  parent.promise().running = false;
  parent.promise().child = &h_.promise();
  h_.promise().parent = &parent.promise();
  h_.promise().continuation = parent;
}

TaskPromise::~TaskPromise() {
  // Without this the scheduler could resume a frame that has been freed.
  if (waitSerial && scheduler) scheduler->Forget(waitSerial);
  if (child) child->parent = nullptr;
  if (parent) parent->child = nullptr;
}

void TaskPromise::unhandled_exception() {
  std::fprintf(stderr, "fatal: exception escaped a task\n");
  std::terminate();
}

bool TaskPromise::IsCancelled() const {
  // Looks up the chain, so cancelling an outer task also stops the tasks it awaits; ChainRunning
  // looks down it instead.
  for (const TaskPromise* p = this; p; p = p->parent)
    if (p->cancelled) return true;
  return false;
}

bool TaskPromise::ChainRunning() const {
  for (const TaskPromise* p = this; p; p = p->child)
    if (p->running) return true;
  return false;
}

void TaskPromise::FinalAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
  TaskPromise& p = h.promise();
  p.running = false;
  // A task nobody awaits stays suspended here until its owner frees it.
  if (!p.parent) return;
  TaskPromise* parent = p.parent;
  parent->child = nullptr;
  p.parent = nullptr;
  if (parent->IsCancelled() || !p.continuation) return;
  parent->running = true;
  // The awaiting task goes on from here, a call deeper rather than by a tail call, which the
  // browser build cannot count on. The finished task is already suspended for good, so its
  // frame may be freed while the parent runs (the parent's Task ends with the co_await): nothing
  // of it is touched after this call. The depth is bounded by how deeply tasks await each
  // other, since the parent's next wait returns all the way out.
  std::coroutine_handle<TaskPromise> next = p.continuation;
  next.resume();
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  SchedulerOf(h.promise()).Register(h, TaskScheduler::Kind::EndOfFrame, 0);
}
void WaitForFixedSteps::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  // At least 1, because NextDue uses 0 steps to mean that no fixed wait exists.
  SchedulerOf(h.promise()).Register(h, TaskScheduler::Kind::Fixed, steps < 1 ? 1 : steps);
}
void WaitForSeconds::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  SchedulerOf(h.promise()).Register(h, TaskScheduler::Kind::GameTime, seconds);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<TaskPromise> h) const {
  SchedulerOf(h.promise()).Register(h, TaskScheduler::Kind::RealTime, seconds);
}

void TaskScheduler::Register(std::coroutine_handle<TaskPromise> h, Kind kind, double value) {
  TaskPromise& p = h.promise();
  p.running = false;
  uint64_t serial = nextSerial_++;
  p.waitSerial = serial;
  live_[serial] = h;
  switch (kind) {
    case Kind::EndOfFrame: endOfFrame_.push_back({serial, 0}); break;
    case Kind::Fixed: fixed_.push_back({serial, value}); break;
    // Stored as an absolute deadline: a wait of 2 registered at game time 10 is due at 12.
    case Kind::GameTime: gameTimed_.push_back({serial, gameTime + value}); break;
    case Kind::RealTime: realTimed_.push_back({serial, realTime + value}); break;
  }
}

void TaskScheduler::Forget(uint64_t serial) { live_.erase(serial); }

void TaskScheduler::Resume(uint64_t serial) {
  auto it = live_.find(serial);
  if (it == live_.end()) return;
  auto h = it->second;
  // Removed before resuming, because the task may register its next wait under a new serial while
  // it runs.
  live_.erase(it);
  TaskPromise& p = h.promise();
  p.waitSerial = 0;
  if (p.IsCancelled()) return;
  p.running = true;
  h.resume();
}

void TaskScheduler::RunFixedStep() {
  std::vector<Entry> pass;
  pass.swap(fixed_);
  // Due tasks are collected first and resumed afterwards, so a wait they register goes into fixed_
  // for the next step. A count of 2 drops to 1 in this pass and falls due in the next.
  std::vector<uint64_t> due;
  for (auto& e : pass) {
    if (!live_.count(e.serial)) continue;
    if (--e.value <= 0) due.push_back(e.serial);
    else fixed_.push_back(e);
  }
  for (uint64_t s : due) Resume(s);
}

void TaskScheduler::RunTimed(double game, double real) {
  gameTime = game;
  realTime = real;
  std::vector<uint64_t> due;
  auto sweep = [&](std::vector<Entry>& list, double now) {
    std::vector<Entry> pass;
    pass.swap(list);
    for (auto& e : pass) {
      if (!live_.count(e.serial)) continue;
      // The small margin lets a deadline count as reached when rounding leaves the clock just
      // short of it.
      if (now + 1e-9 >= e.value) due.push_back(e.serial);
      else list.push_back(e);
    }
  };
  sweep(gameTimed_, game);
  sweep(realTimed_, real);
  // Game-time waits resume before real-time ones, in list order rather than by deadline. Resume
  // skips a task that an earlier one has cancelled.
  for (uint64_t s : due) Resume(s);
}

void TaskScheduler::RunEndOfFrame() {
  std::vector<Entry> pass;
  // A task that waits for the end of the frame again joins the emptied list, so it runs once per
  // pass.
  pass.swap(endOfFrame_);
  for (auto& e : pass) Resume(e.serial);
}

TaskScheduler::Due TaskScheduler::NextDue() const {
  Due d;
  for (auto& e : endOfFrame_)
    if (live_.count(e.serial)) d.everyFrame = true;
  for (auto& e : gameTimed_)
    if (live_.count(e.serial)) d.gameTime = std::min(d.gameTime, e.value);
  for (auto& e : realTimed_)
    if (live_.count(e.serial)) d.realTime = std::min(d.realTime, e.value);
  for (auto& e : fixed_)
    if (live_.count(e.serial)) {
      const int steps = static_cast<int>(e.value);
      d.fixedSteps = d.fixedSteps == 0 ? steps : std::min(d.fixedSteps, steps);
    }
  return d;
}

void TaskScheduler::Bury(std::coroutine_handle<TaskPromise> h) { graveyard_.push_back(h); }

void TaskScheduler::CollectGarbage() {
  for (size_t i = 0; i < graveyard_.size();) {
    auto h = graveyard_[i];
    if (h.done() || !h.promise().ChainRunning()) {
      // Erased before destroy, since destructors in the frame may Bury more tasks and grow this
      // list.
      graveyard_.erase(graveyard_.begin() + static_cast<long>(i));
      if (h.promise().parent) h.promise().parent->child = nullptr;
      h.destroy();
    } else {
      ++i;
    }
  }
}

void TaskScheduler::Clear() {
  CollectGarbage();
  // live_ is not emptied here: its entries leave through Forget as frames are freed, and
  // nextSerial_ runs on, so old serials match no new wait.
  endOfFrame_.clear();
  fixed_.clear();
  gameTimed_.clear();
  realTimed_.clear();
  gameTime = realTime = 0;
}

}  // namespace eng
