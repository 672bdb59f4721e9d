#pragma once
// The persistent-service pattern: the first copy of a service becomes its instance and
// survives scene changes; a later copy (one placed in another scene, say) removes itself.
#include "platform/core/GameObject.h"

namespace eng {

// Call from the service's Awake. Returns whether `self` is the instance.
template <class T>
bool ClaimServiceInstance(T* self, Ref<T>& instance) {
  if (instance && instance.get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  if (!instance) {
    instance = self;
    DontDestroyOnLoad(self->gameObject());
  }
  return true;
}

}  // namespace eng
