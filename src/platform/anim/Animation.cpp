/*
 * Plays one current clip at a time through a ClipPlayer. While enabled, the component is enlisted
 * with the animation system, which calls Tick after Update. Choosing a clip changes current_
 * alone; the player is not told until the next Play or automatic start.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

void Animation::AddClip(AnimationClipPtr c) {
  if (!c) return;
  // Copied before the move below, which leaves c empty.
  if (!current_) current_ = c;
  clips.push_back(std::move(c));
}

AnimationClipPtr Animation::Find(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const { return Find(name).get(); }

bool Animation::SetClip(std::string_view name) {
  AnimationClipPtr c = Find(name);
  if (!c) {
    Log::Error("Animation on '" + gameObject()->name + "': no clip named '" + std::string(name) + "'");
    return false;
  }
  current_ = std::move(c);
  return true;
}

void Animation::SetClip(AnimationClipPtr c) { current_ = std::move(c); }

bool Animation::Play() {
  if (!current_) {
    Log::Error("Animation on '" + gameObject()->name + "': nothing to play");
    return false;
  }
  player_.Start(current_);
  return true;
}

bool Animation::Play(std::string_view name) { return SetClip(name) && Play(); }

void Animation::Stop() { player_.Stop(); }

bool Animation::IsPlaying(std::string_view name) const {
  // Compares with the clip the player was started on, so after a SetClip without Play the earlier
  // clip's name still matches.
  return player_.playing() && player_.clip() && player_.clip()->name == name;
}

float Animation::GetClipLength(std::string_view name) const {
  AnimationClipPtr c = Find(name);
  return c ? c->length : 0.0f;
}

void Animation::Tick() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  player_.Advance(dt, *gameObject());
}

void Animation::Awake() { anim_system::EnsureInstalled(); }

void Animation::OnEnable() {
  anim_system::Enlist(
      this, [](Component* c) { static_cast<Animation*>(c)->Tick(); },
      [](const Component* c) { return static_cast<const Animation*>(c)->isPlaying(); });
  // Runs on each enable, so switching an object off and on again starts the clip over.
  if (playAutomatically && current_) player_.Start(current_);
}

void Animation::OnDisable() { anim_system::Delist(this); }

}  // namespace eng
