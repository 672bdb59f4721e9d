#pragma once
// Key and pad events for the headless backend, as a player's keyboard and controller send them.
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace bctest {

// A key going down or up, seen from the next frame on.
inline void InjectKey(eng::HeadlessBackend& backend, eng::InputEvent::Type type, eng::Key k) {
  eng::InputEvent e;
  e.type = type;
  e.key = k;
  backend.Inject(e);
}

// A touch (finger `id`) or mouse (button `id`) event at a point of the reference screen, seen
// from the next frame on.
inline void InjectPointer(eng::HeadlessBackend& backend, eng::InputEvent::Type type, int id, eng::Vec2 screen) {
  eng::InputEvent e;
  e.type = type;
  e.id = id;
  e.pos = screen;
  backend.Inject(e);
}

// A pad button pressed for a frame, then released for one.
inline void TapPad(eng::Engine& engine, eng::HeadlessBackend& backend, eng::PadButton b) {
  eng::InputEvent e;
  e.type = eng::InputEvent::Type::PadDown;
  e.id = static_cast<int>(b);
  backend.Inject(e);
  engine.Step();
  e.type = eng::InputEvent::Type::PadUp;
  backend.Inject(e);
  engine.Step();
}

}  // namespace bctest
