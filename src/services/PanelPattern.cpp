/*
 * Free functions that move a panel through its states, while the caller owns the root, animator
 * and clips. A clip's name doubles as the animator state to play. Hide only starts the clip, so
 * the root stays on until Deactivate is called.
 */
#include "services/PanelPattern.h"

#include "platform/core/Log.h"

namespace bubble::panel {

using namespace eng;

void Start(const Component& panel, const Ref<GameObject>& ui, Ref<Animator>& anim) {
  anim = panel.GetComponent<Animator>();
  Deactivate(ui);
}

void Show(const Ref<GameObject>& ui, Animator* anim, const AnimationClipPtr& showClip) {
  // The root goes on even without an animator or clip, so the panel still appears, only
  // unanimated.
  if (ui) ui->SetActive(true);
  if (anim && showClip)
    anim->Play(showClip->name);
  else
    Log::Error("A panel has no animator or show clip.");
}

void Hide(Animator* anim, const AnimationClipPtr& hideClip) {
  if (anim && hideClip)
    anim->Play(hideClip->name);
  else
    Log::Error("A panel has no animator or hide clip.");
}

void HideOrClose(const Ref<GameObject>& ui, Animator* anim, const AnimationClipPtr& hideClip) {
  if (anim && hideClip)
    anim->Play(hideClip->name);
  else
    Deactivate(ui);
}

void Deactivate(const Ref<GameObject>& ui) {
  if (ui) ui->SetActive(false);
}

void SetOnlyAction(Button* btn, Action action) {
  if (!btn) return;
  btn->onClick.RemoveAllListeners();
  if (action) btn->onClick.AddListener(std::move(action));
}


}  // namespace bubble::panel
