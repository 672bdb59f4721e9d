#pragma once
// What the page (and the browser test that drives it) may ask the running game, as C
// functions it calls through the module:
//   bc_web_state()       the state dump as JSON (scene, preferences, UI, ...)
//   bc_web_locate(name)  where the named UI element is, as "x y" fractions of the canvas,
//                        or "" when no active element has that name
//   bc_web_assets_arrived()  the late package's files are written: its clips play from now on
extern "C" {
const char* bc_web_state();
const char* bc_web_locate(const char* name);
void bc_web_assets_arrived();
}

namespace eng {
class Engine;
}

namespace eng::web {
// Tells the asset store which files the page brings after the start (before any is loaded).
void ExpectLateAssets();
// Tells the page the scene shown now and each one loaded after it (Module.bcSceneShown).
void TellPageTheScene(Engine& engine);
}
