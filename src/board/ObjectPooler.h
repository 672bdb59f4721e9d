#pragma once
// Ready-made, switched-off copies of one template, handed out on request so that effects and
// aim dots are not created and destroyed every frame. A user takes a copy by switching it on
// and gives it back by switching it off; the pool never destroys its copies.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"

namespace bubble {

class ObjectPooler : public eng::Component {
 public:
  eng::Template objectPrefab;
  int32_t poolSize = 20;
  bool shouldGrow = true;
  std::vector<eng::Ref<eng::GameObject>> pooledObjects;

  void Start() override;
  // The earliest-made copy that is not active in the scene (still switched off), a new one
  // when all are in use and the pool may grow, else none.
  eng::GameObject* GetObject();

 private:
  eng::GameObject* MakeCopy();
};

}  // namespace bubble
