/*
 * Registers small scenes and checks what a scene change replaces, what it keeps and which names it
 * reports. A LoadScene request is carried out at the end of the frame, so tests step frames before
 * looking at the result, while LoadSceneNow takes effect within the call.
 */
#include <string>
#include <vector>

#include "platform/app/Dump.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {
// The persistent-service pattern: the first copy survives, a later one destroys itself.
class Service : public Component {
 public:
  static Service* instance;
  static int created;
  void Awake() override {
    if (!instance) {
      instance = this;
      DontDestroyOnLoad(gameObject());
      ++created;
    } else if (instance != this) {
      // A later copy removes its whole object and leaves instance and created alone.
      Destroy(gameObject());
    }
  }
  void OnDestroy() override {
    // A copy being destroyed must not clear the pointer to the survivor.
    if (instance == this) instance = nullptr;
  }
};
Service* Service::instance = nullptr;
int Service::created = 0;
}  // namespace

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Statics outlive each test; a stale instance would make the next first copy destroy itself.
    Service::instance = nullptr;
    Service::created = 0;
    engine->RegisterScene("A", [] {
      GameObject::Create("InA");
      GameObject::Create("ServiceA")->AddComponent<Service>();
    });
    engine->RegisterScene("B", [] { GameObject::Create("InB"); });
    engine->sceneLoaded.Add(this, [this](const std::string& n) { loaded.push_back(n); });
  }
  std::vector<std::string> loaded;
};

TEST_F(SceneTest, LoadReplacesSceneAtEndOfFrameAndPersistentObjectsSurvive) {
  engine->LoadSceneNow("A");
  Service* first = Service::instance;
  ASSERT_NE(first, nullptr);
  engine->LoadScene("B");
  EXPECT_NE(GameObject::Find("InA"), nullptr);  // not before the end of the frame
  Frames(1);
  EXPECT_EQ(GameObject::Find("InA"), nullptr);
  EXPECT_NE(GameObject::Find("InB"), nullptr);
  EXPECT_EQ(Service::instance, first);
  engine->LoadScene("A");  // a second copy of the service comes with the scene
  // The scene loads at the end of the first frame, where the copy's Awake calls Destroy; after the
  // second frame the copy must be gone.
  Frames(2);
  EXPECT_EQ(Service::instance, first);
  EXPECT_EQ(Service::created, 1);
  EXPECT_EQ(engine->FindObjectsOfType<Service>().size(), 1u);
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(SceneTest, UnknownSceneLogsAndKeepsCurrent) {
  engine->LoadSceneNow("B");
  EXPECT_FALSE(engine->LoadScene("Nowhere"));
  Frames(1);
  EXPECT_EQ(engine->currentSceneName(), "B");
  EXPECT_TRUE(Log::Contains("Nowhere", true));
}

TEST_F(SceneTest, SameSeedSameRunSameDump) {
  auto run = [this] {
    // Seeding inside the run makes both runs draw the same numbers.
    Random::Seed(42);
    engine->RegisterScene("R", [] {
      for (int i = 0; i < 5; ++i) {
        GameObject* o = GameObject::Create("r" + std::to_string(i));
        // The braces fix the order of the draws: x first, then y.
        o->transform().SetPosition({Random::Range(-1.0f, 1.0f), static_cast<float>(Random::Range(0, 100))});
      }
    });
    engine->LoadSceneNow("R");
    Frames(3);
    std::string d = Dump::Build();
    // The frame counter keeps going across runs; compare what the seed decides.
    return d.substr(d.find("\"objects\""));
  };
  EXPECT_EQ(run(), run());
}
