#pragma once
// The one dialog of the game: errors, results and yes/no questions. A persistent service that
// makes the dialog from its template when needed; the dialog removes itself when hidden.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"

namespace bubble {

class PopupHandler;

class PopupManager : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::Template popupPrefab;  // set on the service's object
  eng::Ref<eng::GameObject> popup;
  eng::Ref<PopupHandler> popupHandler;

  static PopupManager* Instance() { return instance.get(); }

  void Awake() override;
  // Which buttons show depends on the actions alone: a button without an action is hidden.
  void ShowPopup(const std::string& heading, const std::string& msg, const std::string& positiveBtnTxt,
                 const std::string& negativeBtnTxt, Action positiveBtnAction, Action negativeBtnAction,
                 Action closeBtnAction);
  void HidePopup();

 private:
  bool HasLiveDialog() const;
  static eng::ServiceInstance<PopupManager> instance;
};

}  // namespace bubble
