#include "platform/core/Handle.h"

#include <algorithm>

namespace eng {
namespace {
// The tables of the engines alive now: a directory, not anyone's state (each table is its
// engine's). Rarely more than two.
std::vector<HandleTable*>& Directory() {
  static std::vector<HandleTable*>* tables = new std::vector<HandleTable*>;  // outlives every engine
  return *tables;
}
}  // namespace

HandleTable::HandleTable(uint32_t id) : id_(id) { Directory().push_back(this); }

HandleTable::~HandleTable() {
  std::erase(Directory(), this);
  if (current == this) current = nullptr;
}

HandleTable* HandleTable::Find(uint32_t id) {
  for (HandleTable* t : Directory())
    if (t->id_ == id) return t;
  return nullptr;
}

Handle HandleTable::Add(void* p) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].ptr = p;
  return {index, slots_[index].generation, id_};
}

void HandleTable::Remove(Handle h) {
  if (!Alive(h)) return;
  Slot& s = slots_[h.index];
  s.ptr = nullptr;
  ++s.generation;
  // After a wrap the count restarts at 1, never 0.
  if (s.generation == 0) s.generation = 1;
  free_.push_back(h.index);
}

}  // namespace eng
