#include "platform/web/WebPageApi.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "platform/app/Dump.h"
#include "platform/app/Script.h"
#include "platform/sdl/SdlDrawListRenderer.h"

namespace {
std::string g_answer;  // the last answer, alive until the next call
}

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
  eng::Letterbox box = eng::SdlDrawListRenderer::Fit(width, height);
  char text[64];
  std::snprintf(text, sizeof text, "%.5f %.5f", (box.offsetX + reference.x * box.scale) / width,
                (box.offsetY + reference.y * box.scale) / height);
  g_answer = text;
  return g_answer.c_str();
}

}  // extern "C"
