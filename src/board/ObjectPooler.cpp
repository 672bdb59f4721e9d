#include "board/ObjectPooler.h"

namespace bubble {

using namespace eng;

void ObjectPooler::Start() {
  pooledObjects.clear();
  for (int32_t k = 0; k < poolSize; ++k) MakeCopy();
}

GameObject* ObjectPooler::GetObject() {
  for (const Ref<GameObject>& ref : pooledObjects) {
    GameObject* obj = ref.get();
    // A copy destroyed by someone else is skipped, never handed out.
    if (obj && !obj->destroyed() && !obj->activeInHierarchy()) return obj;
  }
  return shouldGrow ? MakeCopy() : nullptr;
}

GameObject* ObjectPooler::MakeCopy() {
  GameObject* copy = Instantiate(objectPrefab);
  copy->SetActive(false);
  pooledObjects.emplace_back(copy);
  return copy;
}

}  // namespace bubble
