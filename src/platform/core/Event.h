#pragma once
// Multicast events. A subscriber is identified by its object and member function, so that
// Remove finds the very one that was added. Adding twice means it runs twice; Remove takes
// one. Raising works on a snapshot, so subscribers may add or remove while it runs; a
// subscriber removed during a raise is not called for the rest of it.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
 public:
  template <class C>
  void Add(C* obj, void (C::*method)(Args...)) {
    Entry e;
    e.obj = obj;
    StoreKey(e, method);
    e.fn = [obj, method](Args... a) { (obj->*method)(a...); };
    Push(std::move(e));
  }
  template <class C>
  void Remove(C* obj, void (C::*method)(Args...)) {
    Entry probe;
    probe.obj = obj;
    StoreKey(probe, method);
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i]->obj == probe.obj && entries_[i]->keyLen == probe.keyLen &&
          std::memcmp(entries_[i]->key, probe.key, probe.keyLen) == 0) {
        *entries_[i]->alive = false;
        entries_.erase(entries_.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  // A free callback identified by an explicit key (any pointer), for code that is not a member.
  void Add(const void* key, std::function<void(Args...)> fn) {
    Entry e;
    e.obj = key;
    e.fn = std::move(fn);
    Push(std::move(e));
  }
  void Remove(const void* key) {
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i]->obj == key && entries_[i]->keyLen == 0) {
        *entries_[i]->alive = false;
        entries_.erase(entries_.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  void Clear() {
    for (auto& e : entries_) *e->alive = false;
    entries_.clear();
  }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  void operator()(Args... args) const { Invoke(args...); }
  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (auto& e : snapshot)
      if (*e->alive) e->fn(args...);
  }

 private:
  struct Entry {
    const void* obj = nullptr;
    unsigned char key[32] = {};
    size_t keyLen = 0;
    std::function<void(Args...)> fn;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };
  template <class M>
  static void StoreKey(Entry& e, M method) {
    static_assert(sizeof(M) <= sizeof(e.key), "member pointer too large");
    std::memcpy(e.key, &method, sizeof(M));
    e.keyLen = sizeof(M);
  }
  void Push(Entry&& e) { entries_.push_back(std::make_shared<Entry>(std::move(e))); }
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng
