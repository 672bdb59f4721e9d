#pragma once
// Clicking widgets the way a player does: a mouse press and release at the centre of the
// widget's rect on screen, through the event system.
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"


class UiSceneTest : public EngineTest {
 protected:
  void Click(const eng::GameObject* widget) {
    ASSERT_NE(widget, nullptr);
    const eng::Rect r = eng::UIScreenRect(widget);
    const eng::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    for (auto type : {eng::InputEvent::Type::MouseMove, eng::InputEvent::Type::MouseDown}) {
      eng::InputEvent e;
      e.type = type;
      e.pos = p;
      backend->Inject(e);
    }
    Frames(1);
    eng::InputEvent up;
    up.type = eng::InputEvent::Type::MouseUp;
    up.pos = p;
    backend->Inject(up);
    Frames(1);
  }
  static eng::GameObject* Child(eng::GameObject* root, const char* path) {
    eng::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static float CentreX(const eng::GameObject* o) {
    const eng::Rect r = eng::UIScreenRect(o);
    return r.x + r.w / 2;
  }
};
