#pragma once
// The runner's "shoot DEG" command: a tap, through the real input path, at the screen point
// in direction DEG from the launcher (0 straight up, positive to the left).
#include <string>

#include "platform/input/InputQueue.h"
#include "platform/core/Math.h"

namespace bubble {

// How far from the launcher the scripted tap lands, in world units.
constexpr float kScriptedTapDistance = 3.0f;

void RegisterLauncherScriptCommands(eng::InputQueue& input);

// The screen point for a shot at `degrees` from the launcher at `launcher` (world units).
// False, with a message, when the angle is not a finite number or there is no camera.
bool ShootTapPoint(const std::string& degrees, eng::Vec2 launcher, eng::Vec2& screenPoint, std::string& error);

}  // namespace bubble
