#pragma once
// The per-engine system that advances animations, animators and particle systems once a frame
// after Update. Components enlist while active and enabled; the system is installed lazily by
// the first one that wakes in a given engine and dies with that engine.
#include "platform/core/GameObject.h"

namespace eng::anim_system {

using TickFn = void (*)(Component*);
using BusyFn = bool (*)(const Component*);  // still changing what is drawn
void EnsureInstalled();
void Enlist(Component* c, TickFn tick, BusyFn busy);  // from OnEnable
void Delist(Component* c);               // from OnDisable

}  // namespace eng::anim_system
