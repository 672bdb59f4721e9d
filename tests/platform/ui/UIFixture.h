#pragma once
// A canvas and an event system on a fresh headless engine, with mouse and touch helpers.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"

class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvasObj = eng::GameObject::Create("Canvas");
    canvas = canvasObj->AddComponent<eng::Canvas>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  }
  // An element placed by its top-left corner in the parent (the canvas when none).
  eng::GameObject* Element(const std::string& name, eng::Rect r, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = eng::GameObject::Create(name, parent ? parent : canvasObj);
    o->AddComponent<eng::UIRect>()->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
    return o;
  }
  eng::UIImage* ImageAt(const std::string& name, eng::Rect r, eng::GameObject* parent = nullptr) {
    return Element(name, r, parent)->AddComponent<eng::UIImage>();
  }
  eng::Button* ButtonAt(const std::string& name, eng::Rect r, int* clicks, eng::GameObject* parent = nullptr) {
    eng::UIImage* img = ImageAt(name, r, parent);
    auto* b = img->gameObject()->AddComponent<eng::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Mouse(eng::InputEvent::Type type, eng::Vec2 p) {
    eng::InputEvent e;
    e.type = type;
    e.pos = p;
    backend->Inject(e);
  }
  void Touch(eng::InputEvent::Type type, int finger, eng::Vec2 p) {
    eng::InputEvent e;
    e.type = type;
    e.id = finger;
    e.pos = p;
    backend->Inject(e);
  }
  // Press at a, release at b, a frame each.
  void MouseClick(eng::Vec2 a, eng::Vec2 b) {
    Mouse(eng::InputEvent::Type::MouseMove, a);
    Mouse(eng::InputEvent::Type::MouseDown, a);
    Frames(1);
    Mouse(eng::InputEvent::Type::MouseMove, b);
    Mouse(eng::InputEvent::Type::MouseUp, b);
    Frames(1);
  }
  void MouseClick(eng::Vec2 p) { MouseClick(p, p); }
  eng::GameObject* canvasObj = nullptr;
  eng::Canvas* canvas = nullptr;
};
