#include "platform/web/WebPageApi.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Dump.h"
#include "platform/app/Script.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/render/Letterbox.h"
#include "platform/render/SpriteLoader.h"
#include "platform/storage/Assets.h"

namespace {
std::string g_answer;  // the last answer, alive until the next call

// The asset names of the page's late package (web/pre.js), one a line, in memory from malloc.
EM_JS(char*, bc_late_assets, (), {
  var text = (Module["bcLateAssets"] || []).join("\n");
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// The page hears which scene shows (web/pre.js): on a phone it asks for the phone upright in
// every scene but those made to play sideways too.
EM_JS(void, bc_scene_shown, (const char* name), {
  if (Module["bcSceneShown"]) Module["bcSceneShown"](UTF8ToString(name));
});
}  // namespace

namespace eng::web {

void ExpectLateAssets() {
  char* text = bc_late_assets();
  std::vector<std::string> names;
  std::string all = text ? text : "";
  std::free(text);
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) names.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  // The installation's list too: an engine made later (a level's rating) starts from it.
  if (&Assets() != &InstalledAssets()) Assets().ExpectLater(names);
  InstalledAssets().ExpectLater(std::move(names));
}

void TellPageTheScene(Engine& engine) {
  engine.sceneLoaded.Add(&engine, [](const std::string& name) { bc_scene_shown(name.c_str()); });
  bc_scene_shown(engine.currentSceneName().c_str());
}

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* bc_web_state() {
  g_answer = eng::Dump::Build();
  return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bc_web_locate(const char* name) {
  g_answer.clear();
  eng::Vec2 reference;
  auto& locate = eng::Script::ClickLocator();
  int width = 0;
  int height = 0;
  if (!name || !locate || !locate(name, reference) ||
      emscripten_get_canvas_element_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width <= 0 ||
      height <= 0)
    return g_answer.c_str();
  // The game is letterboxed into the canvas exactly as the renderer draws it.
  const eng::Vec2 at = eng::Letterbox::Fit(width, height).ToOutput(reference);
  char text[64];
  std::snprintf(text, sizeof text, "%.5f %.5f", at.x / width, at.y / height);
  g_answer = text;
  return g_answer.c_str();
}

// The page has written a late package's files (and Module.bcLateAssets names what is still to
// come): the sprites drawn from stand-ins show their pictures, the clips waiting play.
EMSCRIPTEN_KEEPALIVE void bc_web_assets_arrived() {
  eng::web::ExpectLateAssets();
  eng::ReloadArrivedSprites();
  eng::Audio::ClipsArrived();
}

// The page covers the game (its rotate screen): a level pauses as when the page is hidden.
EMSCRIPTEN_KEEPALIVE void bc_web_covered() {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_HIDDEN;
  SDL_PushEvent(&ev);
}

// Something the game asks for only in a frame changed (a gamepad's buttons): a sleeping game
// wakes for it, as every event queued with SDL wakes it.
EMSCRIPTEN_KEEPALIVE void bc_web_wake() {
  SDL_Event ev{};
  ev.type = SDL_USEREVENT;
  SDL_PushEvent(&ev);
}

}  // extern "C"
