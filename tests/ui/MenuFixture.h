#pragma once
// The front-end scenes on a fresh install: a private data folder per test, the menu scenes
// registered under their names and stand-ins for the play scenes.
#include <string>

#include "UiTestSupport.h"
#include "content/MenuScenes.h"
#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/storage/TestTempDir.h"
#include "ui/FPSDisplay.h"

class MenuSceneTest : public UiSceneTest {
 protected:
  void SetUp() override {
    UiSceneTest::SetUp();
    eng::Application::SetPersistentDataPath(dir.path());
    engine->RegisterScene("MainMenu", bubble::BuildMainMenuScene);
    engine->RegisterScene("LevelSelection", bubble::BuildLevelSelectionScene);
    engine->RegisterScene("LevelBased", [] { eng::GameObject::Create("PuzzleScene"); });
    engine->RegisterScene("Survival", [] { eng::GameObject::Create("SurvivalScene"); });
  }
  void TearDown() override {
    UiSceneTest::TearDown();
    eng::Application::SetPersistentDataPath("");
    bubble::FPSDisplay::SetEnabled(false);
  }
  // Loads a scene and lets its opening animations finish.
  void Open(const std::string& scene) {
    engine->LoadSceneNow(scene);
    Frames(60);
  }
  // A transition covers, changes the scene and uncovers within a second.
  void SettleTransition() { Frames(60); }
  static eng::GameObject* Obj(const char* path) {
    std::string p = path;
    size_t slash = p.find('/');
    eng::GameObject* root = eng::GameObject::Find(p.substr(0, slash));
    return slash == std::string::npos ? root : Child(root, p.substr(slash + 1).c_str());
  }
  static int Played(const std::string& clip) {
    int n = 0;
    for (const std::string& c : eng::Audio::device().played()) n += c == clip;
    return n;
  }
  void PressKey(eng::Key k) {
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::KeyDown;
    e.key = k;
    backend->Inject(e);
    Frames(1);
    e.type = eng::InputEvent::Type::KeyUp;
    backend->Inject(e);
    Frames(1);
  }
  bctest::TempDir dir;
};
