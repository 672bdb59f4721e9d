#pragma once
// Who plays with which pad when two people share the device. With two pads at the start, pad 1
// plays the left board and pad 2 the right one; a pad alone plays the right board, while the
// left player keeps the keyboard's left half and the mouse. A pad pulled out frees its player
// (who plays on with the keys); a pad plugged in takes a player without one, the right one first
// when both are free, and never one that already has a pad. Pads beyond two play nobody.
#include <array>
#include <vector>

#include "platform/core/GameObject.h"

namespace bubble {

struct PadSeats {
  std::array<int, 2> pad{};  // left, right; 0: none
  std::vector<int> seen;     // the pads plugged in at the last look
  // Brings the seats up to date with the pads now plugged in (their numbers, smallest first).
  // Returns true when a seat changed hands.
  bool Update(const std::vector<int>& connected);
};

// In a two-player match: hands each side's launcher the pad its player holds.
class VersusPads : public eng::Component {
 public:
  void Update() override;
  void OnDestroy() override;
  const PadSeats& seats() const { return seats_; }

 private:
  PadSeats seats_;
  bool applied_ = false;
};

}  // namespace bubble
