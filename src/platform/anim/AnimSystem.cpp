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
std::vector<Entry> g_entries;
uint64_t g_installedFor = 0;

void RunAll() {
  // Ticks may enable or disable other animated components: walk a copy, and skip any that
  // stopped being active since (destruction waits for the end of the frame, so they are alive).
  std::vector<Entry> pass = g_entries;
  for (const Entry& e : pass)
    if (e.c->isActiveAndEnabled()) e.tick(e.c);
}

}  // namespace

void EnsureInstalled() {
  if (!Engine::Exists()) return;
  Engine& engine = Engine::Get();
  if (g_installedFor == engine.serial()) return;
  g_installedFor = engine.serial();
  g_entries.clear();  // components of an earlier engine are gone
  engine.AddSystem(Engine::Phase::AfterUpdate, RunAll);
  // A playing animation wants every frame: an idle window must not sleep through it.
  engine.AddDueSource([] {
    for (const Entry& e : g_entries)
      if (e.c->isActiveAndEnabled() && e.busy(e.c)) return 0.0;
    return 1e300;
  });
}

void Enlist(Component* c, TickFn tick, BusyFn busy) {
  EnsureInstalled();
  for (const Entry& e : g_entries)
    if (e.c == c) return;
  g_entries.push_back({c, tick, busy});
}

void Delist(Component* c) {
  std::erase_if(g_entries, [c](const Entry& e) { return e.c == c; });
}

}  // namespace eng::anim_system
