#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"

namespace eng {

void ClipPlayer::Start(AnimationClipPtr clip, float time) {
  clip_ = std::move(clip);
  time_ = clip_ ? std::clamp(time, 0.0f, std::max(clip_->length, 0.0f)) : 0.0f;
  loops_ = 0;
  fresh_ = true;
  finished_ = false;
  stopped_ = clip_ == nullptr;
  ++run_;
}

void ClipPlayer::Stop() {
  stopped_ = true;
  ++run_;
}

float ClipPlayer::normalizedTime() const {
  if (!clip_ || clip_->length <= 0) return finished_ ? 1.0f : 0.0f;
  return static_cast<float>(loops_) + time_ / clip_->length;
}

void ClipPlayer::FireEvents(float from, float to, bool includeFrom, GameObject& target, uint64_t run) {
  // Copy the clip pointer: a handler may start another clip and drop the last reference.
  AnimationClipPtr keep = clip_;
  for (const AnimationEvent& e : keep->events()) {
    if (e.time > to) break;
    if (e.time < from || (e.time == from && !includeFrom)) continue;
    SendAnimationMessage(target, e.function);
    if (run_ != run) return;
  }
}

void ClipPlayer::Advance(float dt, GameObject& target) {
  if (!playing()) return;
  AnimationClipPtr keep = clip_;
  const uint64_t run = run_;
  const float len = keep->length;
  dt = std::max(dt, 0.0f);
  const float from = time_;
  const bool includeFrom = fresh_;
  fresh_ = false;

  // Non-looping clips (and empty ones, which cannot loop) stop at their end and hold it.
  if (!keep->wrapLoop || len <= 0) {
    float to = from + dt;
    if (to >= len) {
      to = std::max(len, 0.0f);
      finished_ = true;
    }
    time_ = to;
    keep->SampleAndApply(target, time_);
    if (run_ != run) return;
    // Events placed past a shortened length still fire once, at the end.
    FireEvents(from, finished_ ? std::numeric_limits<float>::infinity() : to, includeFrom, target, run);
    return;
  }

  // Looping: walk the loop boundaries so every loop fires its events once, in order.
  struct Span {
    float from, to;
    bool inc;
  };
  std::vector<Span> spans;
  float t = from, remaining = dt;
  bool inc = includeFrom;
  const float whole = std::floor(remaining / len);
  if (whole > 64) {  // a frame of hundreds of loops: fire a bounded few, count them all
    remaining -= (whole - 64) * len;
    loops_ += static_cast<int>(whole - 64);
  }
  for (;;) {
    float end = t + remaining;
    if (end < len) {
      spans.push_back({t, end, inc});
      t = end;
      inc = false;
      break;
    }
    spans.push_back({t, len, inc});
    remaining = end - len;
    t = 0;
    inc = true;
    ++loops_;
  }
  time_ = t;
  keep->SampleAndApply(target, time_);
  if (run_ != run) return;
  for (const Span& s : spans) {
    FireEvents(s.from, s.to, s.inc, target, run);
    if (run_ != run) return;
  }
}

}  // namespace eng
