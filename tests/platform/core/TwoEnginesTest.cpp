// Two engines in one process, side by side on one thread: each keeps its own objects,
// handles, tasks, randomness, input, services and dump, and stepping one leaves the other
// as it was.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/Dump.h"
#include "platform/app/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentService.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"

namespace {
using namespace eng;

struct Waiter : Component {
  int resumed = 0;
  void Start() override { StartTask(WaitCo(this)); }
  static Task WaitCo(Waiter* self) {
    for (;;) {
      co_await WaitForFixedSteps{1};
      ++self->resumed;
    }
  }
};

struct Service : Component {
  static ServiceInstance<Service> instance;
  void Awake() override { ClaimServiceInstance(this, instance); }
};
ServiceInstance<Service> Service::instance;

struct TwoEngines : ::testing::Test {
  void SetUp() override {
    Log::SetEcho(false);
    a = std::make_unique<Engine>();
    a->SetBackend(&backendA);
    b = std::make_unique<Engine>();
    b->SetBackend(&backendB);
  }
  void TearDown() override {
    b.reset();
    a.reset();
    Log::SetEcho(true);
  }
  HeadlessBackend backendA{108, 192, false}, backendB{108, 192, false};
  std::unique_ptr<Engine> a, b;
};

TEST_F(TwoEngines, EachEngineRunsItsOwnObjectsTasksAndHandles) {
  Waiter* inA = a->CreateObject("waiter", nullptr)->AddComponent<Waiter>();
  Waiter* inB = b->CreateObject("waiter", nullptr)->AddComponent<Waiter>();
  // The same slot number in both tables: a handle names its table, so neither finds the other.
  ASSERT_EQ(inA->handle().index, inB->handle().index);
  Ref<Waiter> refA(inA), refB(inB);
  for (int i = 0; i < 10; ++i) a->Step();  // 1/60 s frames: some carry a fixed step
  EXPECT_GT(inA->resumed, 0);
  EXPECT_EQ(inB->resumed, 0) << "stepping one engine ran the other's task";
  Destroy(inB->gameObject());
  b->Step();
  EXPECT_EQ(refB.get(), nullptr);
  {
    Engine::Scope inB2(b.get());  // read from the other engine: still the right object
    EXPECT_EQ(refA.get(), inA);
    EXPECT_EQ(refB.get(), nullptr);
  }
  EXPECT_EQ(a->objects().size(), 1u);
  EXPECT_EQ(b->objects().size(), 0u);
}

TEST_F(TwoEngines, SteppingAnotherEngineLeavesTheCurrentOneCurrent) {
  Engine::Scope inA(a.get());
  b->Step();
  EXPECT_EQ(Engine::Current(), a.get());
  {
    auto c = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), c.get());  // a new engine is current until it goes
  }
  EXPECT_EQ(Engine::Current(), a.get());
}

TEST_F(TwoEngines, RandomnessInputServicesAndDumpsAreEachEnginesOwn) {
  // A's draws come out the same whether or not B is seeded and drawn from between them.
  auto draws = [&](bool withB) {
    std::vector<uint64_t> out;
    Engine::Scope inA(a.get());
    Random::Seed(5);
    for (int i = 0; i < 4; ++i) {
      out.push_back(Random::Next());
      if (withB) {
        Engine::Scope inB(b.get());
        Random::Seed(99);
        Random::Next();
      }
    }
    return out;
  };
  EXPECT_EQ(draws(false), draws(true));

  InputEvent down;
  down.type = InputEvent::Type::TouchDown;
  down.pos = {10, 10};
  backendA.Inject(down);
  a->Step();
  b->Step();
  {
    Engine::Scope inA(a.get());
    EXPECT_EQ(Input::touchCount(), 1);
  }
  {
    Engine::Scope inB(b.get());
    EXPECT_EQ(Input::touchCount(), 0);
  }

  Service* sa = a->CreateObject("service", nullptr)->AddComponent<Service>();
  Service* sb = b->CreateObject("service", nullptr)->AddComponent<Service>();
  {
    Engine::Scope inA(a.get());
    EXPECT_EQ(Service::instance.get(), sa);
    Dump::AddSection("onlyA", [](JsonWriter& w) { w.Int(1); });
    Log::Info("said in A");
  }
  {
    Engine::Scope inB(b.get());
    EXPECT_EQ(Service::instance.get(), sb) << "the second engine's service removed itself as a duplicate";
    Log::Info("said in B");
    const std::string dump = Dump::Build();
    EXPECT_EQ(dump.find("onlyA"), std::string::npos);
    EXPECT_EQ(dump.find("said in A"), std::string::npos);
    EXPECT_NE(dump.find("said in B"), std::string::npos);
  }
  Engine::Scope inA(a.get());
  const std::string dump = Dump::Build();
  EXPECT_NE(dump.find("onlyA"), std::string::npos);
  EXPECT_EQ(dump.find("said in B"), std::string::npos);
}

}  // namespace
