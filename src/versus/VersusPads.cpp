/*
 * Compares the plugged-in pads with the last look, reseats the two players, and passes both seats
 * to the input actions when they change, until destruction resets both hands.
 */
#include "versus/VersusPads.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"

namespace bubble {

using namespace eng;

bool PadSeats::Update(const std::vector<int>& connected) {
  const std::array<int, 2> before = pad;
  auto plugged = [&connected](int p) { return std::find(connected.begin(), connected.end(), p) != connected.end(); };
  // Seats are freed before arrivals are placed, so a replacement pad can take one in the same
  // look.
  for (int& p : pad)
    if (p != 0 && !plugged(p)) p = 0;
  std::vector<int> arrived;
  for (int p : connected)
    if (std::find(seen.begin(), seen.end(), p) == seen.end()) arrived.push_back(p);
  // A pad left without a seat is no longer an arrival next time, so it stays out until replugged,
  // even if a seat frees.
  seen = connected;
  if (pad[0] == 0 && pad[1] == 0 && arrived.size() >= 2) {
    pad = {arrived[0], arrived[1]};
  } else {
    for (int p : arrived) {
      if (pad[1] == 0) pad[1] = p;  // a pad alone goes right; with the right taken, left
      else if (pad[0] == 0) pad[0] = p;
    }
  }
  return pad != before;
}

void VersusPads::Update() {
  // The first look seats the pads already plugged in; until then neither side has one.
  const bool changed = seats_.Update(Input::Pads());
  // The first update goes through even with no pads, so both hands are set to 0.
  if (!changed && applied_) return;
  applied_ = true;
  Actions::SetHandPad(Actions::Hand::Left, seats_.pad[0]);
  Actions::SetHandPad(Actions::Hand::Right, seats_.pad[1]);
  if (!changed) return;
  for (int k = 0; k < 2; ++k)
    Log::Info(std::string(k == 0 ? "left" : "right") + " player: " +
              (seats_.pad[static_cast<size_t>(k)] ? "pad " + std::to_string(seats_.pad[static_cast<size_t>(k)])
                                                  : std::string("keys only")));
}

void VersusPads::OnDestroy() {
  Actions::SetHandPad(Actions::Hand::Left, Actions::kNoPad);
  Actions::SetHandPad(Actions::Hand::Right, Actions::kAnyPad);
}

}  // namespace bubble
