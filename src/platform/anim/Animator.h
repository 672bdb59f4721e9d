#pragma once
// The state-based animation player. Each layer holds states, each named after its clip; one
// state per layer is current. Panels and dialogs ask it to play a state by name:
//
//   auto* anim = panel->AddComponent<eng::Animator>();
//   anim->AddState(showClip);   // state "PanelShow" on layer 0
//   anim->AddState(hideClip);
//   anim->updateMode = eng::Animator::UpdateMode::UnscaledTime;   // the pause panel
//   anim->Play("PanelShow");
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"

namespace eng {

struct AnimatorState {
  std::string name;  // the clip's name unless given
  AnimationClipPtr clip;
  float speed = 1;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  // Played whenever the animator is enabled; empty means the layer idles until asked.
  std::string defaultState;
  // runtime
  int current = -1;  // index into states
  ClipPlayer player;
};

struct AnimatorStateInfo {
  std::string name;  // empty when the layer has no current state
  float time = 0;
  float length = 0;
  float normalizedTime = 0;  // loops counted
  bool loop = false;
  bool finished = false;     // a non-looping state that reached its end and holds
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1;

  // Layer 0 exists from the start.
  Animator();
  int AddLayer(std::string name);  // returns its index
  int layerCount() const { return static_cast<int>(layers_.size()); }
  const AnimatorLayer& layer(int i) const { return layers_.at(static_cast<size_t>(i)); }
  AnimatorLayer& layer(int i) { return layers_.at(static_cast<size_t>(i)); }
  // A state named after the clip (or `name`) on the given layer; replaces one of the same name.
  void AddState(AnimationClipPtr clip, int layerIndex = 0, std::string name = {});
  bool HasState(std::string_view name, int layerIndex = -1) const;  // -1: any layer

  // Switches the first layer that has this state to it. If it is already the layer's current
  // state it keeps running (even when it has finished and holds its end); any other state
  // starts from its beginning. Unknown names log an error and return false.
  bool Play(std::string_view stateName);
  bool Play(std::string_view stateName, int layerIndex, float normalizedTime = -1);  // < 0: keep-running rule

  AnimatorStateInfo GetCurrentState(int layerIndex = 0) const;
  bool IsPlaying() const;                         // some layer is advancing
  bool IsPlaying(std::string_view stateName) const;  // current on its layer and not finished

  void Tick();  // one frame of its clock; called by the animation system after Update

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartState(AnimatorLayer& l, int index, float normalizedTime);
  std::vector<AnimatorLayer> layers_;
};

}  // namespace eng
