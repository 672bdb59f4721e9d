#pragma once
// The dialog itself: its texts and buttons, shown and hidden with its animator. The hide clip
// ends with HideAnim_OnEnded, which removes the dialog; PopupManager makes a fresh one when
// it is next needed.
#include <functional>
#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class PopupHandler : public eng::Component {
 public:
  using Action = std::function<void()>;

  // Set on the template.
  eng::Ref<eng::UIText> headingTxt;
  eng::Ref<eng::UIText> msgTxt;
  eng::Ref<eng::Button> positiveBtn;
  eng::Ref<eng::UIText> positiveBtnTxt;
  eng::Ref<eng::Button> negativeBtn;
  eng::Ref<eng::UIText> negativeBtnTxt;
  eng::Ref<eng::Button> closeBtn;
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  // The animator on the dialog's own object.
  eng::Ref<eng::Animator> anim;

  void Awake() override;
  bool OnMessage(std::string_view name) override;

  void SetHeading(const std::string& heading);
  void SetMessage(const std::string& msg);
  void SetPositiveBtnTxt(const std::string& txt);
  void SetNegativeBtnTxt(const std::string& txt);
  // Each makes `action` the button's only click handler; whether it shows is not touched.
  void SetPositiveBtnAction(Action action);
  void SetNegativeBtnAction(Action action);
  void SetCloseBtnAction(Action action);
  // Hiding one action button centres the other one.
  void HidePositiveBtn();
  void HideNegativeBtn();
  void HideCloseBtn();
  void ShowPositiveBtn();
  void ShowNegativeBtn();
  void ShowCloseBtn();
  void ResetBtnActions();
  void SetupPopup(const std::string& heading, const std::string& msg, Action positiveAction,
                  Action negativeAction);
  void ShowPopup();
  void HidePopup();
  void SetPopupVisibility(bool visible);
  void HideAnim_OnEnded();
  void PlaySwooshSound();
  // Escape (or the pad's B) answers the dialog as its NO, or as OK where that is the only
  // answer, or closes it; false when it is already on its way out or has no button to press.
  bool AnswerBack();

 private:
  static void SetVisible(eng::Button* btn, bool visible);
  static void CentreHorizontally(eng::Button* btn);
  void PlayClip(const eng::AnimationClipPtr& clip);
};

}  // namespace bubble
