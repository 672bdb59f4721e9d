#pragma once
// Small components shared by the animation tests.
#include <string>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

// Records the animation events it hears, with the frame they arrived in.
class EventRecorder : public eng::Component {
 public:
  struct Heard {
    std::string name;
    long frame;
  };
  std::vector<Heard> heard;
  eng::GameObject* hideTarget = nullptr;  // deactivated by HideAnim_OnEnded, as the panels do
  bool OnMessage(std::string_view name) override {
    heard.push_back({std::string(name), eng::Time::frameCount()});
    if (name == "HideAnim_OnEnded" && hideTarget) hideTarget->SetActive(false);
    return true;
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const Heard& h : heard) n += h.name == name;
    return n;
  }
};

// A stand-in for a UI widget: colour through the colour hook, x through the value hook.
class FakeWidget : public eng::Component, public eng::IAnimatableColor, public eng::IAnimatableValue {
 public:
  eng::Color color = eng::Color::White();
  float anchoredX = 0;
  eng::Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(eng::Color c) override { color = c; }
  bool GetAnimatedValue(eng::AnimProp p, float& out) const override {
    if (p != eng::AnimProp::PositionX) return false;
    out = anchoredX;
    return true;
  }
  bool SetAnimatedValue(eng::AnimProp p, float v) override {
    if (p != eng::AnimProp::PositionX) return false;
    anchoredX = v;
    return true;
  }
};
