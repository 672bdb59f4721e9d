#pragma once
// The real sound device: SDL_mixer channels. Falls back to SDL's dummy driver when no sound
// card can be opened, so a machine without audio still runs the game (silently, in real time).
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace eng {

// Opens the mixer (initialising SDL's audio subsystem if needed). Null with `error` set only
// when even the dummy driver cannot be opened.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string& error);

}  // namespace eng
