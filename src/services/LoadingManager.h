#pragma once
// The transition overlay: a persistent service whose clips cover and uncover the screen. The
// menus send their scene changes through Navigate, so the new scene appears behind the cover
// instead of popping in.
#include <functional>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"

namespace bubble {

class LoadingManager : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::AnimationClipPtr loadingInClip;   // covers the screen
  eng::AnimationClipPtr loadingOutClip;  // uncovers it
  // Real seconds the cover stays up after the scene change, so the new scene has drawn its
  // first frame before it shows.
  float holdAfterLoad = 0.15f;

  static LoadingManager* Instance() { return instance.get(); }

  void Awake() override;
  // Covering-in at once, covering-out 1.0 s of game time later.
  eng::Task LoadingCoroutine();
  void PlaySwooshSound();
  bool OnMessage(std::string_view name) override;

  // Covers the screen, runs `go` (a scene change) once it is covered, then uncovers. The waits
  // count real time, so a scene change made while the game is paused still uncovers. Without
  // a live service `go` runs at once. A request while a transition runs is dropped (false): the
  // overlay is already taking the player somewhere.
  static bool Navigate(Action go);
  bool InTransition() { return RunningTaskCount() > 0; }

 private:
  eng::Task TransitionCo(Action go);
  bool PlayState(const eng::AnimationClipPtr& clip);
  static eng::Ref<LoadingManager> instance;
};

}  // namespace bubble
