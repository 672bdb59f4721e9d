/*
 * Hands out table slots, reusing freed ones first, and bumps a slot's generation on removal so
 * that older handles to it stop matching.
 */
#include "platform/core/Handle.h"

namespace eng {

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
  return {index, slots_[index].generation};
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

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

}  // namespace eng
