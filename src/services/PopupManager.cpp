#include "platform/core/PersistentService.h"
#include "services/PopupManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Actions.h"
#include "services/PopupHandler.h"

namespace bubble {

using namespace eng;

ServiceInstance<PopupManager> PopupManager::instance;

void PopupManager::Awake() {
  ClaimServiceInstance(this, instance);
  // Escape goes to an open dialog first: before any Update, so the screen behind it (a game
  // that would pause, a menu that would go back) does not also take it.
  if (!Engine::Get().FirstTime<struct PopupKeysInstalled>()) return;
  Engine::Get().AddSystem(Engine::Phase::AfterInput, [] {
    PopupManager* m = Instance();
    if (!m || !m->HasLiveDialog() || !Actions::BackDown()) return;
    if (PopupHandler* h = m->popupHandler.get()) h->AnswerBack();
    Actions::ConsumeBack();  // the dialog owns the screen, even while it hides
  });
}

// A dialog whose removal is already queued for the end of this frame is as good as gone.
bool PopupManager::HasLiveDialog() const { return popup && !popup->destroyed(); }

void PopupManager::ShowPopup(const std::string& heading, const std::string& msg, const std::string& positiveBtnTxt,
                             const std::string& negativeBtnTxt, Action positiveBtnAction, Action negativeBtnAction,
                             Action closeBtnAction) {
  if (!HasLiveDialog()) {
    if (!popupPrefab.build) {
      Log::Error("PopupManager has no dialog template.");
      return;
    }
    // The handler is looked up again together with the dialog, so the two refer to the same
    // object. If no dialog could be made, it becomes null and the check below stops the call.
    popup = Instantiate(popupPrefab);
    popupHandler = popup ? popup->GetComponent<PopupHandler>() : nullptr;
  }
  PopupHandler* h = popupHandler.get();
  if (!h) {
    Log::Error("The popup template has no PopupHandler.");
    return;
  }
  h->SetHeading(heading);
  h->SetMessage(msg);
  h->SetPositiveBtnTxt(positiveBtnTxt);
  h->SetNegativeBtnTxt(negativeBtnTxt);
  // The action decides, not the text: "OK" with a null action still hides the button.
  if (positiveBtnAction)
    h->SetPositiveBtnAction(std::move(positiveBtnAction));
  else
    h->HidePositiveBtn();
  if (negativeBtnAction)
    h->SetNegativeBtnAction(std::move(negativeBtnAction));
  else
    h->HideNegativeBtn();
  if (closeBtnAction)
    h->SetCloseBtnAction(std::move(closeBtnAction));
  else
    h->HideCloseBtn();
  h->ShowPopup();
}

void PopupManager::HidePopup() {
  // Does nothing when no dialog is up or its removal is already queued.
  if (PopupHandler* h = popupHandler.get(); h && HasLiveDialog()) h->HidePopup();
}

}  // namespace bubble
