/*
 * Records each hook call as "id.Hook" in one global list, then compares that list with the order
 * the engine must keep. Tests step whole frames with Frames and look at the list between them. A
 * recorder copies g_nextId while it is constructed, so a test that needs the name in Awake sets it
 * before AddComponent.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {
std::vector<std::string> g_calls;

// Each recorder takes its name from the next one queued here, so Awake already knows it.
std::string g_nextId = "r";

class Recorder : public Component {
 public:
  std::string id = g_nextId;
  GameObject* spawnOnUpdate = nullptr;
  bool spawned = false;
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override {
    g_calls.push_back(id + ".Update");
    // Only the recorder named parent spawns, and only once; its child is named late, so it does
    // not spawn in turn.
    if (spawnOnUpdate == nullptr && !spawned && id == "parent") {
      spawned = true;
      g_nextId = "late";
      GameObject::Create("child")->AddComponent<Recorder>();
    }
  }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Keeps the calls that begin with the prefix, in call order; rfind from position 0 can match only
// at the start.
std::vector<std::string> Only(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& c : g_calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}
}  // namespace

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The globals outlive each test, so both are reset here.
    g_calls.clear();
    g_nextId = "r";
  }
};

TEST_F(LifecycleTest, CallsHooksInHostOrder) {
  GameObject* o = GameObject::Create("o");
  g_nextId = "a";
  o->AddComponent<Recorder>();
  engine->timeScale = 1.2f;  // 1/60 s x 1.2 = 0.02 s: exactly one fixed step a frame
  Frames(1);
  // Switching off and on again repeats OnDisable and OnEnable, but neither Awake nor Start.
  o->SetActive(false);
  o->SetActive(true);
  // Destroy takes effect at the end of the frame, so the object still gets one full round of hooks
  // before its last OnDisable and OnDestroy.
  Destroy(o);
  Frames(1);
  std::vector<std::string> expected{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                    "a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                    "a.OnDisable", "a.OnDestroy"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  g_nextId = "parent";
  GameObject::Create("p")->AddComponent<Recorder>();
  Frames(1);
  // Awake and OnEnable run at once inside AddComponent; Start waits for the next frame.
  EXPECT_EQ(Only("late"), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Frames(1);
  auto late = Only("late");
  ASSERT_GE(late.size(), 5u);
  EXPECT_EQ(late[2], "late.Start");
  EXPECT_EQ(late[3], "late.FixedUpdate");  // the second 1/60 s frame completes the first 0.02 s step
  EXPECT_EQ(late[4], "late.Update");
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilFieldsAreSet) {
  Template t{"T", [](GameObject& root) {
               auto* r = root.AddComponent<Recorder>();
               EXPECT_TRUE(g_calls.empty());  // no Awake while building
               r->id = "built";
             }};
  // Awake runs only after the builder has returned, so the recorded name is the one set there, not
  // the queued one.
  Instantiate(t, Vec2{1, 2});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"built.Awake", "built.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
  GameObject* o = GameObject::Create("o");
  o->SetActive(false);
  // Setting the id after AddComponent is early enough here, since an inactive object holds its
  // Awake back.
  o->AddComponent<Recorder>()->id = "x";
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(LifecycleTest, RefReadsNoneAfterDestructionAtEndOfFrame) {
  GameObject* o = GameObject::Create("o");
  Recorder* r = o->AddComponent<Recorder>();
  Ref<GameObject> ro = o;
  Ref<Recorder> rr = r;
  Destroy(o);
  EXPECT_TRUE(ro);  // destruction happens at the end of the frame
  Frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  // The slot is reused by a new object: the old reference still reads none.
  GameObject::Create("n");
  EXPECT_EQ(ro.get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject* o = GameObject::Create("o");
  Ref<GameObject> ro = o;
  Destroy(o, 0.5f);
  // At 1/60 s a frame, 29 frames make 0.483 s, short of the delay, and 31 make 0.517 s. Which of
  // the two later frames destroys the object is left open.
  Frames(29);
  EXPECT_TRUE(ro);
  Frames(2);
  EXPECT_FALSE(ro);
}

TEST_F(LifecycleTest, ChildrenAndLookups) {
  GameObject* root = GameObject::Create("root");
  GameObject* kid = GameObject::Create("kid", root);
  kid->AddComponent<Recorder>()->id = "k";
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  kid->SetActive(false);
  // Lookups skip inactive objects unless true is passed.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(), nullptr);
  kid->SetActive(true);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>()->id, "k");
  // Switching off the parent disables the child's components too, yet the child's own flag stays
  // set.
  root->SetActive(false);
  EXPECT_FALSE(kid->activeInHierarchy());
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_EQ(Only("k").back(), "k.OnDisable");
}
