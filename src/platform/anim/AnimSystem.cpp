#include "platform/anim/AnimSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace eng::anim_system {

namespace {

struct Entry {
  Component* c;
  TickFn tick;
  BusyFn busy;
};
// The animated components of one engine.
struct Entries {
  std::vector<Entry> list;
};

void RunAll(Engine& engine) {
  // Ticks may enable or disable other animated components: walk a copy, and skip any that
  // stopped being active since (destruction waits for the end of the frame, so they are alive).
  std::vector<Entry> pass = engine.Local<Entries>().list;
  for (const Entry& e : pass)
    if (e.c->isActiveAndEnabled()) e.tick(e.c);
}

}  // namespace

void EnsureInstalled() {
  if (!Engine::Exists()) return;
  Engine& engine = Engine::Get();
  if (!engine.FirstTime<Entries>()) return;
  engine.AddSystem(Engine::Phase::AfterUpdate, [&engine] { RunAll(engine); });
  // A playing animation wants every frame: an idle window must not sleep through it.
  engine.AddDueSource([&engine] {
    for (const Entry& e : engine.Local<Entries>().list)
      if (e.c->isActiveAndEnabled() && e.busy(e.c)) return 0.0;
    return 1e300;
  });
}

void Enlist(Component* c, TickFn tick, BusyFn busy) {
  Engine::Scope inside(&c->engine());
  EnsureInstalled();
  std::vector<Entry>& list = c->engine().Local<Entries>().list;
  for (const Entry& e : list)
    if (e.c == c) return;
  list.push_back({c, tick, busy});
}

void Delist(Component* c) {
  std::erase_if(c->engine().Local<Entries>().list, [c](const Entry& e) { return e.c == c; });
}

}  // namespace eng::anim_system
