#pragma once
// What the page (and the browser test that drives it) may ask the running game, as C
// functions it calls through the module:
//   bc_web_state()       the state dump as JSON (scene, preferences, UI, ...)
//   bc_web_locate(name)  where the named UI element is, as "x y" fractions of the canvas,
//                        or "" when no active element has that name
extern "C" {
const char* bc_web_state();
const char* bc_web_locate(const char* name);
}
