#pragma once
// Generation-checked handles: the engine's weak references. A Ref reads as none once its
// object or component has been destroyed, however many objects were made since.
//
// Every engine keeps its own table; a handle names the table it came from, so a Ref into one
// engine reads right while another engine is current, and never finds a stranger's object
// in a slot that happens to carry the same number.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

struct Handle {
  uint32_t index = 0;  // 0 means none
  uint32_t generation = 0;
  uint32_t table = 0;  // the id of the table it came from
};

class HandleTable {
 public:
  explicit HandleTable(uint32_t id);
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  uint32_t id() const { return id_; }
  Handle Add(void* p);
  void Remove(Handle h);
  bool Alive(Handle h) const {
    return h.table == id_ && h.index != 0 && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
           slots_[h.index].ptr != nullptr;
  }

  // The table of the current engine, looked at first (nearly every Ref is read inside the
  // engine it points into); the others are found by their id.
  static inline const HandleTable* current = nullptr;
  static HandleTable* Find(uint32_t id);
  static bool IsAlive(Handle h) {
    const HandleTable* t = current;
    if (!t || t->id_ != h.table) t = Find(h.table);
    return t && t->Alive(h);
  }
  // Frees the handle in whichever table it came from (none: nothing to do).
  static void Release(Handle h) {
    if (HandleTable* t = h.index ? Find(h.table) : nullptr) t->Remove(h);
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
  };
  uint32_t id_;
  // Slot 0 is created up front and never handed out, since index 0 means none.
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  std::vector<uint32_t> free_;
};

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

  T* get() const { return (ptr_ && HandleTable::IsAlive(handle_)) ? ptr_ : nullptr; }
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
