#pragma once
// The real editor scene on the headless backend, with a private data folder, and the
// designer's mouse: presses, drags and secondary clicks at world points.
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "content/EditorScene.h"
#include "editor/LevelEditor.h"
#include "editor/LevelEditorUI.h"
#include "levels/BoardLayout.h"
#include "levels/LevelLayout.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/storage/TestTempDir.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"
#include "ui/UiTestSupport.h"

class EditorTest : public UiSceneTest {
 protected:
  void SetUp() override {
    UiSceneTest::SetUp();
    eng::Application::SetPersistentDataPath(dir.path());
    engine->RegisterScene("MainMenu", [] { eng::GameObject::Create("MainMenuStandIn"); });
    engine->RegisterScene("LevelEditor", bubble::BuildLevelEditorScene);
    engine->LoadSceneNow("LevelEditor");
    Frames(2);
    editor = engine->FindObjectOfType<bubble::LevelEditor>();
    ASSERT_NE(editor, nullptr);
    board = editor->bubbleShooterBase.get();
    ASSERT_NE(board, nullptr);
  }
  void TearDown() override {
    UiSceneTest::TearDown();
    eng::Application::SetPersistentDataPath("");
  }

  eng::Vec2 Screen(eng::Vec2 world) const { return eng::Camera::main()->WorldToScreenPoint(world); }
  eng::Vec2 CellPos(int i, int j) const { return board->GetBubblePosition(i, j); }
  // One mouse event at a point of the reference screen, then a frame.
  void MouseAtScreen(eng::InputEvent::Type type, eng::Vec2 screen, int button = 0) {
    eng::InputEvent e;
    e.type = type;
    e.id = button;
    e.pos = screen;
    backend->Inject(e);
    Frames(1);
  }
  void Mouse(eng::InputEvent::Type type, eng::Vec2 world, int button = 0) { MouseAtScreen(type, Screen(world), button); }
  // A press at `from`, a move to `to` and the release there.
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    Mouse(eng::InputEvent::Type::MouseMove, from);
    Mouse(eng::InputEvent::Type::MouseDown, from);
    Mouse(eng::InputEvent::Type::MouseMove, to);
    Mouse(eng::InputEvent::Type::MouseUp, to);
  }
  void SecondaryClick(eng::Vec2 world) {
    Mouse(eng::InputEvent::Type::MouseMove, world, 1);
    Mouse(eng::InputEvent::Type::MouseDown, world, 1);
    Mouse(eng::InputEvent::Type::MouseUp, world, 1);
  }
  int TypeAt(int i, int j) const { return board->GetBubbleAt(i, j)->BubbleType(); }

  // An empty layout of the board's size with the given cells set.
  static bubble::LevelLayout Layout(std::initializer_list<std::tuple<int, int, int>> cells) {
    bubble::LevelLayout l(bubble::kBoardRows, std::vector<int32_t>(bubble::kBoardColumns, -1));
    for (auto [i, j, t] : cells) l[static_cast<size_t>(i)][static_cast<size_t>(j)] = t;
    return l;
  }
  // A row-0 bubble with a chain under it: everything hangs from the top.
  static bubble::LevelLayout Hanging() { return Layout({{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {2, 0, 4}}); }

  bubble::PopupHandler* Popup() const {
    bubble::PopupManager* m = bubble::PopupManager::Instance();
    return m && m->popup ? m->popupHandler.get() : nullptr;
  }
  std::string PopupHeading() const { return Popup() ? Popup()->headingTxt->text : ""; }
  std::string PopupMsg() const { return Popup() ? Popup()->msgTxt->text : ""; }
  void PressPopup(const char* button) {
    ASSERT_NE(Popup(), nullptr);
    Frames(30);  // the show clip has played out
    Click(Child(bubble::PopupManager::Instance()->popup.get(), (std::string("PopupPanel/") + button).c_str()));
    Frames(20);
  }
  std::string LevelFile(int n) const { return dir.path() + "/CreatedLevels/" + std::to_string(n) + ".png"; }

  bctest::TempDir dir;
  bubble::LevelEditor* editor = nullptr;
  bubble::BubbleShooterBase* board = nullptr;
};
