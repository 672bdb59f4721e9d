#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace eng {

namespace {
// SDL's button and axis orders are the game's (PadButton, PadAxis); anything past them is
// a button the game has no use for.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);
}  // namespace

SdlGamepads::~SdlGamepads() {
  for (auto& [id, open] : open_) SDL_GameControllerClose(open.pad);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Open() {
  // Controllers are read when Update says, not on every look at the window system: with none
  // plugged in, looking for one each frame would cost a frame's worth of system calls.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("no game controllers: ") + SDL_GetError());
    return;
  }
  started_ = true;
  // Controllers already plugged in arrive as "added" events too, so nothing is opened here.
}

void SdlGamepads::Update(double now) {
  constexpr double kLookEvery = 0.5;
  if (!started_ || (open_.empty() && now < nextLook_)) return;
  SDL_GameControllerUpdate();
  nextLook_ = now + kLookEvery;
}

int SdlGamepads::Number(int instanceId) const {
  auto it = open_.find(instanceId);
  return it == open_.end() ? 0 : it->second.number;
}

void SdlGamepads::Add(int deviceIndex, std::vector<InputEvent>& out) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Error(std::string("cannot use the game controller: ") + SDL_GetError());
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (open_.count(id)) {
    SDL_GameControllerClose(pad);  // the same controller announced twice
    return;
  }
  int number = 1;
  while (std::any_of(open_.begin(), open_.end(), [number](const auto& o) { return o.second.number == number; }))
    ++number;
  open_[id] = {pad, number};
  const char* name = SDL_GameControllerName(pad);
  Log::Info("game controller " + std::to_string(number) + " connected: " + (name ? name : "unnamed"));
  InputEvent e;
  e.type = InputEvent::Type::PadAdded;
  e.pad = number;
  out.push_back(e);
}

bool SdlGamepads::Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
  InputEvent e;
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(ev.cdevice.which, out);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(ev.cdevice.which);
      if (it == open_.end()) return true;
      SDL_GameControllerClose(it->second.pad);
      e.type = InputEvent::Type::PadRemoved;
      e.pad = it->second.number;
      open_.erase(it);
      Log::Info("game controller " + std::to_string(e.pad) + " disconnected");
      out.push_back(e);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.pad = Number(ev.cbutton.which);
      if (ev.cbutton.button >= static_cast<int>(PadButton::Count) || e.pad == 0) return true;
      e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
      e.id = ev.cbutton.button;
      out.push_back(e);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      e.pad = Number(ev.caxis.which);
      if (ev.caxis.axis >= static_cast<int>(PadAxis::Count) || e.pad == 0) return true;
      e.type = InputEvent::Type::PadAxis;
      e.id = ev.caxis.axis;
      e.value = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
      out.push_back(e);
      return true;
    default:
      return false;
  }
}

}  // namespace eng
