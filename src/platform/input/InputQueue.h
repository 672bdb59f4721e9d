#pragma once
// Input a script, the monkey or the autoplayer makes up: delivered with a frame's events as if
// the player had sent it, after what the backend itself received.
#include <map>
#include <vector>

#include "platform/input/Input.h"

namespace eng {

class InputQueue {
 public:
  // With the next frame's events, in the order injected.
  void Inject(const InputEvent& e) { next_.push_back(e); }
  // With the events of that frame (before those injected for the next one).
  void InjectAt(long frame, const InputEvent& e) { at_[frame].push_back(e); }
  // Appends what is due in `frame` to `out`.
  void Deliver(long frame, std::vector<InputEvent>& out) {
    if (auto it = at_.find(frame); it != at_.end()) {
      out.insert(out.end(), it->second.begin(), it->second.end());
      at_.erase(it);
    }
    out.insert(out.end(), next_.begin(), next_.end());
    next_.clear();
  }

 private:
  std::vector<InputEvent> next_;
  std::map<long, std::vector<InputEvent>> at_;
};

}  // namespace eng
