/*
 * Checks how an event keeps its listeners: an entry is an object together with a member function,
 * duplicates count separately, and the list may change during a raise.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

using namespace eng;

namespace {
struct Listener {
  int hits = 0;
  Event<int>* ev = nullptr;
  void On(int v) { hits += v; }
  void OnAndRemove(int v) {
    hits += v;
    ev->Remove(this, &Listener::OnAndRemove);
    ev->Add(this, &Listener::On);  // added during a raise: runs from the next raise on
  }
};
}  // namespace

TEST(EventTest, AddTwiceRunsTwiceRemoveTakesOne) {
  Event<int> e;
  Listener l;
  e(1);  // nobody listening: nothing happens
  e.Add(&l, &Listener::On);
  e.Add(&l, &Listener::On);
  e(1);
  EXPECT_EQ(l.hits, 2);
  e.Remove(&l, &Listener::On);
  e(1);
  EXPECT_EQ(l.hits, 3);
  e.Remove(&l, &Listener::On);
  e.Remove(&l, &Listener::On);  // removing what is not there is harmless
  e(1);
  EXPECT_EQ(l.hits, 3);
}

TEST(EventTest, ChangingTheListWhileRaisingIsSafe) {
  Event<int> e;
  Listener a, b;
  a.ev = &e;
  e.Add(&a, &Listener::OnAndRemove);
  e.Add(&b, &Listener::On);
  // The first listener swaps its own entry for On during this raise. On must wait, so a.hits is 1,
  // and b must still be called.
  e(1);
  EXPECT_EQ(a.hits, 1);
  EXPECT_EQ(b.hits, 1);
  e(1);
  EXPECT_EQ(a.hits, 2);
  // One entry for a, now On, and one for b.
  EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, DistinguishesObjectsAndMembers) {
  Event<int> e;
  Listener a, b;
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Remove(&a, &Listener::On);
  e(5);
  EXPECT_EQ(a.hits, 0);
  EXPECT_EQ(b.hits, 5);
}
