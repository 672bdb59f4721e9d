#pragma once
// Game controllers through SDL's game controller mapping, plugged in and out while the game
// runs. Each is a pad of its own, numbered from 1: a controller plugged in takes the smallest
// number free, and one pulled out lets go of whatever it held and sets its number free.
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
  struct Controller {
    _SDL_GameController* pad = nullptr;
    int number = 0;  // the game's pad number
  };
  // The pad's number, or 0 when it was never opened.
  int Number(int instanceId) const;
  void Add(int deviceIndex, std::vector<InputEvent>& out);
  bool started_ = false;
  double nextLook_ = 0;
  std::map<int, Controller> open_;  // by joystick instance id
};

}  // namespace eng
