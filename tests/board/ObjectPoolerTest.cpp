/*
 * Checks a pool that hands out inactive copies of a template object. MakePool only fills in the
 * fields; the copies are made when the pool starts in the first frame, so the tests run Frames(1)
 * before they use it. GetObject does not reserve what it returns: the caller takes an object by
 * switching it on and gives it back by switching it off.
 */
#include "board/ObjectPooler.h"

#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

class ObjectPoolerTest : public EngineTest {
 protected:
  ObjectPooler* MakePool(int size, bool grow) {
    GameObject* holder = GameObject::Create("Pool");
    auto* pool = holder->AddComponent<ObjectPooler>();
    pool->objectPrefab = Template{"Dot", nullptr};
    pool->poolSize = size;
    pool->shouldGrow = grow;
    return pool;
  }
};

TEST_F(ObjectPoolerTest, StartMakesSwitchedOffCopiesAndHandsOutTheEarliestFree) {
  ObjectPooler* pool = MakePool(3, false);
  EXPECT_TRUE(pool->pooledObjects.empty());  // nothing before the pool starts
  Frames(1);
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  for (auto& o : pool->pooledObjects) EXPECT_FALSE(o->activeSelf());
  GameObject* first = pool->GetObject();
  EXPECT_EQ(first, pool->pooledObjects[0].get());
  EXPECT_EQ(pool->GetObject(), first);  // not taken until switched on
  first->SetActive(true);
  EXPECT_EQ(pool->GetObject(), pool->pooledObjects[1].get());
  first->SetActive(false);
  EXPECT_EQ(pool->GetObject(), first);
}

TEST_F(ObjectPoolerTest, GrowthFollowsShouldGrow) {
  ObjectPooler* empty = MakePool(0, true);
  ObjectPooler* fixed = MakePool(2, false);
  Frames(1);
  EXPECT_TRUE(empty->pooledObjects.empty());
  GameObject* made = empty->GetObject();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(empty->pooledObjects.size(), 1u);

  // With both copies in use and growth off, GetObject answers null, so callers of a fixed pool
  // must expect that.
  for (auto& o : fixed->pooledObjects) o->SetActive(true);
  EXPECT_EQ(fixed->GetObject(), nullptr);
  EXPECT_EQ(fixed->pooledObjects.size(), 2u);
}

TEST_F(ObjectPoolerTest, ACopyUnderASwitchedOffParentCountsAsFreeAndADestroyedOneIsSkipped) {
  ObjectPooler* pool = MakePool(2, false);
  Frames(1);
  GameObject* a = pool->pooledObjects[0].get();
  Destroy(a);
  Frames(1);
  EXPECT_EQ(pool->GetObject(), pool->pooledObjects[1].get());
  GameObject* parent = GameObject::Create("Off");
  parent->SetActive(false);
  GameObject* b = pool->pooledObjects[1].get();
  b->SetActive(true);
  // b is switched on itself, but the parent is off, which makes it inactive in the scene; the pool
  // goes by that state.
  b->transform().SetParent(parent);
  EXPECT_EQ(pool->GetObject(), b);
}
