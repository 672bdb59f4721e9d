#pragma once
// The playhead of one clip: shared by Animation and by each Animator layer. It fires the
// events passed between the previous and the new time, in order, and writes the curves.
#include <cstdint>

#include "platform/anim/AnimationClip.h"

namespace eng {

class ClipPlayer {
 public:
  // Starts clip at `time`; events at exactly `time` fire on the first Advance.
  void Start(AnimationClipPtr clip, float time = 0);
  void Stop();  // leaves properties as they are
  // Moves the playhead by dt (>= 0) and applies the clip to target, then fires the events
  // passed. Non-looping clips stop at their end, hold the last values and fire an event at the
  // end once; looping clips fire their events once per loop. An event handler may restart or
  // stop this player: the remaining events of the old run are then dropped.
  void Advance(float dt, GameObject& target);

  const AnimationClip* clip() const { return clip_.get(); }
  const AnimationClipPtr& clipPtr() const { return clip_; }
  float time() const { return time_; }
  float normalizedTime() const;  // loops counted: 2.5 = half-way through the third run
  bool active() const { return clip_ != nullptr && !stopped_; }  // started and not stopped
  bool playing() const { return active() && !finished_; }        // still advancing
  bool finished() const { return finished_; }

 private:
  void FireEvents(float from, float to, bool includeFrom, GameObject& target, uint64_t run);
  AnimationClipPtr clip_;
  float time_ = 0;
  int loops_ = 0;
  bool fresh_ = false;     // nothing fired yet: events at the start time are still due
  bool finished_ = false;
  bool stopped_ = true;
  uint64_t run_ = 0;       // bumped by Start/Stop so a handler's restart is noticed
};

}  // namespace eng
