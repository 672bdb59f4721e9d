#pragma once
// The steps every animated panel shares (the HUD's panels, the menu panels and the dialog): at
// start the visible root goes dark; showing lights it and plays the show state; hiding plays
// the hide state, whose end event switches the root off again.
#include <functional>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace bubble::panel {

using Action = std::function<void()>;

// Looks up the animator on the panel's own object and deactivates the root.
void Start(const eng::Component& panel, const eng::Ref<eng::GameObject>& ui, eng::Ref<eng::Animator>& anim);
void Show(const eng::Ref<eng::GameObject>& ui, eng::Animator* anim, const eng::AnimationClipPtr& showClip);
void Hide(eng::Animator* anim, const eng::AnimationClipPtr& hideClip);
// Hides with the hide clip; a panel without one closes at once (nothing else would ever end
// the hide and the panel would stay on screen).
void HideOrClose(const eng::Ref<eng::GameObject>& ui, eng::Animator* anim, const eng::AnimationClipPtr& hideClip);
void Deactivate(const eng::Ref<eng::GameObject>& ui);
// Replaces every click handler of the button with this one.
void SetOnlyAction(eng::Button* btn, Action action);
// Shows or hides a panel's label (none: nothing to do).
inline void ShowIf(eng::Component* label, bool shown) {
  if (label) label->gameObject()->SetActive(shown);
}

// The two animation events every panel answers: the end of its hide clip and the swoosh.
template <class Panel>
bool DispatchAnimationEvent(Panel& p, std::string_view name) {
  if (name == "HideAnim_OnEnded") {
    p.HideAnim_OnEnded();
    return true;
  }
  if (name == "PlaySwooshSound") {
    p.PlaySwooshSound();
    return true;
  }
  return false;
}

}  // namespace bubble::panel
