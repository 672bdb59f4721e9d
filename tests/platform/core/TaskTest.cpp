#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Worker : public Component {
 public:
  void Update() override { g_log.push_back("Update"); }
  void LateUpdate() override { g_log.push_back("LateUpdate"); }
  void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
};

Task EndOfFrameCo() {
  g_log.push_back("first step");
  co_await WaitForEndOfFrame{};
  g_log.push_back("after end of frame");
}
Task FixedCo(int n) {
  co_await WaitForFixedSteps{n};
  g_log.push_back("after fixed " + std::to_string(n));
}
Task SecondsCo(double s, bool* done) {
  co_await WaitForSeconds{s};
  *done = true;
}
Task RealSecondsCo(double s, bool* done) {
  co_await WaitForSecondsRealtime{s};
  *done = true;
}
Task ForeverCo(int* steps) {
  for (;;) {
    ++*steps;
    co_await WaitForEndOfFrame{};
  }
}
Task SelfDestructCo(GameObject* self, bool* after) {
  co_await WaitForSeconds{0.05};
  Destroy(self);
  self->SetActive(false);  // stops this very task while it runs
  *after = true;           // the rest of this step still runs; it never resumes again
  co_await WaitForEndOfFrame{};
  *after = false;
}
Task ChildCo(int* v) {
  co_await WaitForSeconds{0.1};
  *v += 1;
}
Task ParentCo(int* v) {
  co_await ChildCo(v);
  *v += 10;
}
Task NestedCo(int depth, std::vector<int>* order) {
  if (depth == 0) co_await WaitForEndOfFrame{};
  else co_await NestedCo(depth - 1, order);
  order->push_back(depth);
}
Task OneFrameCo() { co_await WaitForEndOfFrame{}; }
// Where the stack is: a coroutine's own locals may live in its frame on the heap.
[[gnu::noinline]] const void* StackHere() { return __builtin_frame_address(0); }
// Each round awaits a task that finishes a frame later, then notes the stack depth.
Task RoundsCo(int rounds, std::vector<const void*>* where) {
  for (int i = 0; i < rounds; ++i) {
    co_await OneFrameCo();
    where->push_back(StackHere());
  }
}
}  // namespace

class TaskTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    obj = GameObject::Create("w");
    worker = obj->AddComponent<Worker>();
  }
  GameObject* obj = nullptr;
  Worker* worker = nullptr;
};

TEST_F(TaskTest, StartsEagerlyAndEndOfFrameResumesAfterLateUpdate) {
  worker->StartTask(EndOfFrameCo());
  EXPECT_EQ(g_log, (std::vector<std::string>{"first step"}));
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"first step", "Update", "LateUpdate", "after end of frame"}));
}

TEST_F(TaskTest, FixedStepWaitResumesRightAfterFixedUpdate) {
  engine->timeScale = 1.2f;  // one 0.02 s step per frame
  Frames(1);
  g_log.clear();
  worker->StartTask(FixedCo(2));
  Frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "FixedUpdate", "after fixed 2",
                                             "Update", "LateUpdate"}));
}

TEST_F(TaskTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  bool game = false, real = false, fixed = false;
  worker->StartTask(SecondsCo(0.1, &game));
  worker->StartTask(RealSecondsCo(0.1, &real));
  engine->timeScale = 0;
  Frames(30);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  EXPECT_TRUE(std::find(g_log.begin(), g_log.end(), "FixedUpdate") == g_log.end());
  (void)fixed;
  engine->timeScale = 1;
  Frames(7);
  EXPECT_TRUE(game);
}

TEST_F(TaskTest, GameSecondsWaitResumesOnTheFrameItIsDue) {
  bool done = false;
  worker->StartTask(SecondsCo(0.5, &done));
  Frames(29);  // 29/60 s < 0.5 s
  EXPECT_FALSE(done);
  Frames(1);   // 30/60 s
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, OwnerDestroyedOrDeactivatedStopsTasks) {
  int steps = 0;
  worker->StartTask(ForeverCo(&steps));
  Frames(2);
  EXPECT_EQ(steps, 3);
  obj->SetActive(false);
  Frames(2);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(worker->RunningTaskCount(), 0u);

  GameObject* other = GameObject::Create("o");
  int steps2 = 0;
  other->AddComponent<Worker>()->StartTask(ForeverCo(&steps2));
  Destroy(other);
  Frames(3);
  EXPECT_EQ(steps2, 2);  // the first step, then the end of the frame it was destroyed in
  EXPECT_EQ(Scheduler().WaitingCount(), 0u);
}

TEST_F(TaskTest, TaskThatStopsItsOwnObjectEndsCleanly) {
  bool after = false;
  worker->StartTask(SelfDestructCo(obj, &after));
  Frames(10);
  EXPECT_TRUE(after);
  EXPECT_EQ(Scheduler().WaitingCount(), 0u);
}

TEST_F(TaskTest, AwaitingATaskResumesWhenItEnds) {
  int v = 0;
  worker->StartTask(ParentCo(&v));
  Frames(5);
  EXPECT_EQ(v, 0);
  Frames(2);
  EXPECT_EQ(v, 11);
}

TEST_F(TaskTest, StopAllTasksCancelsNestedWaits) {
  int v = 0;
  worker->StartTask(ParentCo(&v));
  worker->StopAllTasks();
  Frames(20);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(Scheduler().WaitingCount(), 0u);
}

TEST_F(TaskTest, ADeepChainOfAwaitingTasksEndsInsideOutInOneFrame) {
  std::vector<int> order;
  worker->StartTask(NestedCo(300, &order));
  EXPECT_TRUE(order.empty());
  Frames(1);
  ASSERT_EQ(order.size(), 301u);
  for (int i = 0; i <= 300; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  EXPECT_EQ(Scheduler().WaitingCount(), 0u);
}

// A finished task hands control back to the task awaiting it a call deeper; the next wait
// must return all the way out, or a long-running loop of awaits would eat the stack.
TEST_F(TaskTest, ALoopOfAwaitsRunsAtTheSameStackDepthEveryRound) {
  std::vector<const void*> where;
  worker->StartTask(RoundsCo(500, &where));
  Frames(510);
  ASSERT_EQ(where.size(), 500u);
  for (size_t i = 1; i < where.size(); ++i) ASSERT_EQ(where[i], where[1]) << "round " << i;
}
