/*
 * Fills in, shows and answers one dialog. Callers set texts and actions first, then call
 * ShowPopup, which activates the object and plays the show clip. HidePopup only starts the hide
 * clip; the clip's event comes back through OnMessage to HideAnim_OnEnded, which destroys the
 * object. Text and button references may be null, and the setters then do nothing.
 */
#include "services/PopupHandler.h"

#include "platform/core/Log.h"
#include "platform/ui/UIRect.h"
#include "services/AudioManager.h"
#include "services/PanelPattern.h"

namespace bubble {

using namespace eng;

void PopupHandler::Awake() { anim = GetComponent<Animator>(); }

bool PopupHandler::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

void PopupHandler::SetHeading(const std::string& heading) {
  if (headingTxt) headingTxt->text = heading;
}

void PopupHandler::SetMessage(const std::string& msg) {
  if (msgTxt) msgTxt->text = msg;
}

void PopupHandler::SetPositiveBtnTxt(const std::string& txt) {
  if (positiveBtnTxt) positiveBtnTxt->text = txt;
}

void PopupHandler::SetNegativeBtnTxt(const std::string& txt) {
  if (negativeBtnTxt) negativeBtnTxt->text = txt;
}

void PopupHandler::SetPositiveBtnAction(Action action) { panel::SetOnlyAction(positiveBtn.get(), std::move(action)); }
void PopupHandler::SetNegativeBtnAction(Action action) { panel::SetOnlyAction(negativeBtn.get(), std::move(action)); }
void PopupHandler::SetCloseBtnAction(Action action) { panel::SetOnlyAction(closeBtn.get(), std::move(action)); }

void PopupHandler::SetVisible(Button* btn, bool visible) {
  if (btn) btn->gameObject()->SetActive(visible);
}

// The action buttons sit side by side, placed by their anchored x from the parent's centre.
void PopupHandler::CentreHorizontally(Button* btn) {
  if (!btn) return;
  if (UIRect* r = btn->GetComponent<UIRect>()) r->anchoredPosition.x = 0;
}

void PopupHandler::HidePositiveBtn() {
  SetVisible(positiveBtn.get(), false);
  CentreHorizontally(negativeBtn.get());
}

void PopupHandler::HideNegativeBtn() {
  SetVisible(negativeBtn.get(), false);
  CentreHorizontally(positiveBtn.get());
}

void PopupHandler::HideCloseBtn() { SetVisible(closeBtn.get(), false); }
void PopupHandler::ShowPositiveBtn() { SetVisible(positiveBtn.get(), true); }
void PopupHandler::ShowNegativeBtn() { SetVisible(negativeBtn.get(), true); }
void PopupHandler::ShowCloseBtn() { SetVisible(closeBtn.get(), true); }

// An empty action makes SetOnlyAction remove the old listeners and add none, so the buttons stay
// visible but do nothing when clicked.
void PopupHandler::ResetBtnActions() {
  panel::SetOnlyAction(positiveBtn.get(), nullptr);
  panel::SetOnlyAction(negativeBtn.get(), nullptr);
  panel::SetOnlyAction(closeBtn.get(), nullptr);
}

// An empty action hides its button and centres the other. Button labels and the close button are
// left as they are, and the dialog is not shown until ShowPopup.
void PopupHandler::SetupPopup(const std::string& heading, const std::string& msg, Action positiveAction,
                              Action negativeAction) {
  SetHeading(heading);
  SetMessage(msg);
  if (positiveAction)
    SetPositiveBtnAction(std::move(positiveAction));
  else
    HidePositiveBtn();
  if (negativeAction)
    SetNegativeBtnAction(std::move(negativeAction));
  else
    HideNegativeBtn();
}

void PopupHandler::PlayClip(const AnimationClipPtr& clip) {
  if (!anim || !clip) {
    Log::Error("The popup has no animator or clip to play.");
    return;
  }
  anim->Play(clip->name);
}

void PopupHandler::ShowPopup() {
  gameObject()->SetActive(true);
  PlayClip(showClip);
}

void PopupHandler::HidePopup() { PlayClip(hideClip); }

void PopupHandler::SetPopupVisibility(bool visible) {
  if (visible)
    ShowPopup();
  else
    HidePopup();
}

bool PopupHandler::AnswerBack() {
  // Once the hide state is playing the dialog has had its answer; a second press here would run a
  // button's action again.
  if (anim && hideClip && anim->GetCurrentState().IsName(hideClip->name)) return false;
  // The order sets the meaning of back: with NO hidden and OK showing, OK is pressed. A null,
  // inactive or non-interactable button is passed over.
  for (Button* b : {negativeBtn.get(), positiveBtn.get(), closeBtn.get()}) {
    if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
    PointerEventData e;
    // Press and release positions are both the button's centre, so the made-up click has no
    // movement between them.
    e.position = e.pressPosition = UIScreenRect(b->gameObject()).Center();
    b->OnPointerClick(e);
    return true;
  }
  return false;
}

void PopupHandler::HideAnim_OnEnded() { Destroy(gameObject()); }

void PopupHandler::PlaySwooshSound() {
  PlayPanelSwoosh();
}

}  // namespace bubble
