#pragma once
// The simple animation player: a list of clips, one current clip, Play/Stop.
//
//   auto* a = obj->AddComponent<eng::Animation>();
//   a->AddClip(showClip);
//   a->AddClip(hideClip);
//   a->useUnscaledTime = true;   // keeps playing while the game is paused
//   a->Play("PanelHide");
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"

namespace eng {

class Animation : public Component {
 public:
  std::vector<AnimationClipPtr> clips;
  bool playAutomatically = true;  // play the current clip whenever the object is enabled
  bool useUnscaledTime = false;   // real time: runs at time scale 0

  // Adds a clip; the first one added becomes the current clip.
  void AddClip(AnimationClipPtr c);
  const AnimationClip* GetClip(std::string_view name) const;
  const AnimationClip* clip() const { return current_.get(); }
  bool SetClip(std::string_view name);  // false (and a log line) for an unknown name
  void SetClip(AnimationClipPtr c);     // need not be in clips

  // Plays the current clip (or the named one, which becomes current) from its start.
  // Unknown names log an error and change nothing.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return player_.playing(); }
  bool IsPlaying(std::string_view name) const;
  float GetClipLength(std::string_view name) const;  // 0 for an unknown name
  float time() const { return player_.time(); }

  // Advances by one frame of its clock; the animation system calls it after Update.
  void Tick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AnimationClipPtr Find(std::string_view name) const;
  AnimationClipPtr current_;
  ClipPlayer player_;
};

}  // namespace eng
