#pragma once
// The transition overlay: a persistent service whose clips cover and uncover the screen. The
// menus send their scene changes through Navigate, so the new scene appears behind the cover
// instead of popping in.
#include <functional>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"
#include "platform/core/Task.h"
#include "platform/ui/UIRect.h"

namespace bubble {

class LoadingManager : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::AnimationClipPtr loadingInClip;   // covers the screen
  eng::AnimationClipPtr loadingOutClip;  // uncovers it
  // The cover's group, set with the template: it holds the pointer only while it covers the
  // old scene; once the new scene is behind it, taps reach that scene as the cover lifts.
  eng::Ref<eng::CanvasGroup> cover;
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
  // a live service `go` runs at once. A request while the cover comes down is dropped (false):
  // the overlay is already taking the player somewhere. One made while it lifts (a tap on the
  // new scene as it appears) is kept and starts when the cover is gone.
  static bool Navigate(Action go);
  bool InTransition() { return RunningTaskCount() > 0; }

 private:
  eng::Task TransitionCo(Action go);
  bool PlayState(const eng::AnimationClipPtr& clip);
  void HoldPointer(bool hold);
  static eng::ServiceInstance<LoadingManager> instance;
  bool lifting_ = false;
  Action next_;
};

}  // namespace bubble
