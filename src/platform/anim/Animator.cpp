/*
 * Runs one clip player per layer, each layer holding named states and the index of its current
 * one. Play looks a state up by name and StartState hands its clip to that layer's player. While
 * the component is enabled, the animation system calls Tick, which advances the layers in order. A
 * current index of -1 means the layer has not entered a state, so code that reads the current
 * state checks for it before indexing.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

// Layer 0 exists from the start, so states can be added before any AddLayer call.
Animator::Animator() { layers_.push_back(AnimatorLayer{"Base Layer", {}, {}, -1, {}}); }

int Animator::AddLayer(std::string name) {
  layers_.push_back(AnimatorLayer{std::move(name), {}, {}, -1, {}});
  return layerCount() - 1;
}

void Animator::AddState(AnimationClipPtr clip, int layerIndex, std::string name) {
  if (layerIndex < 0 || layerIndex >= layerCount()) {
    Log::Error("Animator: no layer " + std::to_string(layerIndex));
    return;
  }
  if (name.empty() && clip) name = clip->name;
  auto& states = layers_[static_cast<size_t>(layerIndex)].states;
  for (AnimatorState& s : states)
    if (s.name == name) {
      // Replacing the clip in place keeps the state's speed and index, so a layer's current still
      // points at it. The player is not restarted and gets the new clip at the next StartState.
      s.clip = std::move(clip);
      return;
    }
  states.push_back(AnimatorState{std::move(name), std::move(clip), 1.0f});
}

namespace {
int IndexOf(const AnimatorLayer& l, std::string_view name) {
  for (size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].name == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

// A negative layerIndex searches all layers; one past the end matches none and gives false.
bool Animator::HasState(std::string_view name, int layerIndex) const {
  for (int i = 0; i < layerCount(); ++i)
    if ((layerIndex < 0 || layerIndex == i) && IndexOf(layers_[static_cast<size_t>(i)], name) >= 0) return true;
  return false;
}

void Animator::StartState(AnimatorLayer& l, int index, float normalizedTime) {
  l.current = index;
  const AnimatorState& s = l.states[static_cast<size_t>(index)];
  // Turns the normalized start into seconds: 0.5 of a 2 second clip starts at 1, and a negative
  // value starts at 0.
  float len = s.clip ? s.clip->length : 0.0f;
  // A state without a clip is a valid idle state: it plays nothing and finishes at once.
  l.player.Start(s.clip ? s.clip : std::make_shared<AnimationClip>(s.name), std::max(normalizedTime, 0.0f) * len);
}

bool Animator::Play(std::string_view stateName) {
  // The lowest layer that has the name wins, and the same name in higher layers is not started.
  // The -1 passed on asks a state that is already current to carry on.
  for (int i = 0; i < layerCount(); ++i)
    if (IndexOf(layers_[static_cast<size_t>(i)], stateName) >= 0) return Play(stateName, i, -1);
  Log::Error("Animator on '" + gameObject()->name + "': no state named '" + std::string(stateName) + "'");
  return false;
}

bool Animator::Play(std::string_view stateName, int layerIndex, float normalizedTime) {
  if (layerIndex < 0 || layerIndex >= layerCount()) {
    Log::Error("Animator: no layer " + std::to_string(layerIndex));
    return false;
  }
  AnimatorLayer& l = layers_[static_cast<size_t>(layerIndex)];
  int index = IndexOf(l, stateName);
  if (index < 0) {
    Log::Error("Animator on '" + gameObject()->name + "': no state named '" + std::string(stateName) + "'");
    return false;
  }
  // A negative time restarts nothing if this state is already active; passing 0 forces it back to
  // the beginning.
  if (normalizedTime < 0 && index == l.current && l.player.active()) return true;  // keeps running
  StartState(l, index, normalizedTime);
  return true;
}

AnimatorStateInfo Animator::GetCurrentState(int layerIndex) const {
  AnimatorStateInfo info;
  if (layerIndex < 0 || layerIndex >= layerCount()) return info;
  const AnimatorLayer& l = layers_[static_cast<size_t>(layerIndex)];
  // Before a state has been entered, the caller gets the default info.
  if (l.current < 0) return info;
  const AnimatorState& s = l.states[static_cast<size_t>(l.current)];
  info.name = s.name;
  info.time = l.player.time();
  info.length = s.clip ? s.clip->length : 0.0f;
  info.normalizedTime = l.player.normalizedTime();
  info.loop = s.clip && s.clip->wrapLoop;
  info.finished = l.player.finished();
  return info;
}

// One running layer is enough: the animation system asks this to decide whether the next frame is
// due at once.
bool Animator::IsPlaying() const {
  for (const AnimatorLayer& l : layers_)
    if (l.player.playing()) return true;
  return false;
}

bool Animator::IsPlaying(std::string_view stateName) const {
  for (const AnimatorLayer& l : layers_)
    if (l.current >= 0 && l.states[static_cast<size_t>(l.current)].name == stateName && l.player.playing())
      return true;
  return false;
}

void Animator::Tick() {
  float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // The animator's and the state's speeds multiply: a 0.02 second frame at speed 2 in a state of
  // speed 0.5 advances 0.02.
  dt *= speed;
  for (size_t i = 0; i < layers_.size(); ++i) {
    AnimatorLayer& l = layers_[i];
    if (l.current < 0) continue;
    float stateSpeed = l.states[static_cast<size_t>(l.current)].speed;
    l.player.Advance(dt * stateSpeed, *gameObject());
    // An event handler may have turned the whole object off: the rest waits for next time.
    if (!isActiveAndEnabled()) return;
  }
}

void Animator::Awake() { anim_system::EnsureInstalled(); }

void Animator::OnEnable() {
  anim_system::Enlist(
      this, [](Component* c) { static_cast<Animator*>(c)->Tick(); },
      [](const Component* c) { return static_cast<const Animator*>(c)->IsPlaying(); });
  // Like a fresh start: layers with a default state begin it again.
  for (AnimatorLayer& l : layers_) {
    // Layers with no default state, or one whose name is not found, are left as they were,
    // including their current state.
    int index = l.defaultState.empty() ? -1 : IndexOf(l, l.defaultState);
    if (index >= 0) StartState(l, index, 0);
  }
}

void Animator::OnDisable() { anim_system::Delist(this); }

}  // namespace eng
