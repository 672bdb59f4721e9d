#pragma once
// Planning that can stop between its steps and go on later: a C++20 coroutine that suspends
// after each step (a traced shot, a judged landing), so that a frame may do a few of them and
// leave the rest to the next. Stepped to the end in one go it is the planning done at once:
// the same code, the same result.
//
// A nested piece of planning is stepped by the outer one, each of its steps one of the outer's
// (`for (PlanSteps s = Inner(...); s.Step();) co_yield 0;`), or finished within one step. The
// board is left as it was at every step (nothing tried stays on it), so the game may draw it
// between steps and the planning may be dropped at any of them.
#include <coroutine>
#include <exception>
#include <utility>

namespace bubble {

class PlanSteps {
 public:
  struct promise_type {
    PlanSteps get_return_object() { return PlanSteps(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    // A step done.
    std::suspend_always yield_value(int) noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };

  PlanSteps() = default;
  explicit PlanSteps(std::coroutine_handle<promise_type> h) : h_(h) {}
  PlanSteps(PlanSteps&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  PlanSteps& operator=(PlanSteps&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  PlanSteps(const PlanSteps&) = delete;
  PlanSteps& operator=(const PlanSteps&) = delete;
  ~PlanSteps() {
    if (h_) h_.destroy();
  }

  bool Done() const { return !h_ || h_.done(); }
  // One step; false once there is nothing left to do.
  bool Step() {
    if (Done()) return false;
    h_.resume();
    return !h_.done();
  }
  // Every step left.
  void Finish() {
    while (Step()) {
    }
  }

 private:
  std::coroutine_handle<promise_type> h_;
};

}  // namespace bubble
