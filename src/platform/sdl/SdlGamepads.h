#pragma once
// Game controllers through SDL's game controller mapping, plugged in and out while the game
// runs. Every controller drives the one pad the game sees; when the last one goes, whatever it
// held lets go.
#include <map>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class SdlGamepads {
 public:
  ~SdlGamepads();
  // Starts SDL's controller support; without it the game simply sees no pad.
  void Open();
  // Reads the controllers (their events join SDL's queue): every frame while one is open, and
  // twice a second otherwise, to notice one plugged in. `now` in seconds.
  void Update(double now);
  // Turns a controller event into the game's input; false for events of other kinds.
  bool Translate(const SDL_Event& ev, std::vector<InputEvent>& out);
  size_t connected() const { return open_.size(); }

 private:
  void Add(int deviceIndex);
  bool started_ = false;
  double nextLook_ = 0;
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace eng
