#pragma once
// The persistent-service pattern: the first copy of a service becomes its instance and
// survives scene changes; a later copy (one placed in another scene, say) removes itself.
// Every engine has its own instances: a solver game's level loader is not the game's.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

// The instance of service T in the current engine (none while no engine runs). It holds
// nothing itself, so a service may keep one as its static `instance`.
template <class T>
class ServiceInstance {
 public:
  T* get() const { return Engine::Exists() ? Slot(Engine::Get()).get() : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  // Claiming and clearing go to the engine of the service itself.
  void Set(T* self) { Slot(self->engine()) = self; }
  void Clear(T* self) {
    if (Slot(self->engine()).get() == self) Slot(self->engine()).reset();
  }

 private:
  struct Held {
    Ref<T> ref;
  };
  static Ref<T>& Slot(Engine& e) { return e.Local<Held>().ref; }
};

// Call from the service's Awake. Returns whether `self` is the instance.
template <class T>
bool ClaimServiceInstance(T* self, ServiceInstance<T>& instance) {
  Engine::Scope inside(&self->engine());
  if (instance && instance.get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  if (!instance) {
    instance.Set(self);
    DontDestroyOnLoad(self->gameObject());
  }
  return true;
}

}  // namespace eng
