/*
 * Pairs a raw pointer with an index and generation that are checked against one shared table. A
 * Ref built from a pointer takes its handle from the object's own handle(), and get() asks the
 * table whether that slot still has the same generation before giving the pointer back.
 */
#pragma once
// Generation-checked handles: the engine's weak references. A Ref reads as none once its
// object or component has been destroyed, however many objects were made since.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

struct Handle {
  uint32_t index = 0;  // 0 means none
  uint32_t generation = 0;
};

class HandleTable {
 public:
  Handle Add(void* p);
  void Remove(Handle h);
  bool Alive(Handle h) const {
    return h.index != 0 && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
           slots_[h.index].ptr != nullptr;
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
  };
  // Slot 0 is created up front and never handed out, since index 0 means none.
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  std::vector<uint32_t> free_;
};

HandleTable& Handles();

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), handle_(p ? p->handle() : Handle{}) {}
  // Goes through o.get(), so converting a stale Ref gives an empty one rather than copying a dead
  // handle.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), handle_(o.get() ? o.handle() : Handle{}) {}

  T* get() const { return (ptr_ && Handles().Alive(handle_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  Handle handle() const { return handle_; }
  void reset() { ptr_ = nullptr; handle_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  Handle handle_{};
};

}  // namespace eng
