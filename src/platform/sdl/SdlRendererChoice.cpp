#include "platform/sdl/SdlRendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace eng {
namespace {

// A desktop Linux GPU shows up as a DRM node; without one every OpenGL is a software one, and
// probing it would load the whole software rasteriser for nothing.
bool HasGpuDevice() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__APPLE__) || defined(_WIN32)
  return true;
#else
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
#endif
}

std::string GlRendererName(SDL_Window* window) {
  if (!window) return {};
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
  std::string name = s ? reinterpret_cast<const char*>(s) : "";
  SDL_GL_DeleteContext(ctx);
  return name;
}

}  // namespace

bool IsSoftwareGlName(const std::string& glRenderer) {
  std::string n = glRenderer;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

bool MayUseGpu(const std::string& asked) {
#ifdef __EMSCRIPTEN__
  (void)asked;
  return false;  // see ChooseRenderer
#else
  return asked == "gpu" || (asked != "software" && HasGpuDevice());
#endif
}

RendererChoice ChooseRenderer(const std::string& asked, SDL_Window* hiddenGlWindow) {
  if (asked == "software") return {RendererKind::Software, "software, as asked"};
#ifdef __EMSCRIPTEN__
  // In the browser the software frame is the only one, asked for or not: only the rectangles
  // that changed are drawn and copied onto the canvas, where WebGL would copy its whole frame
  // to the canvas and composite it for every frame that changes anything. (No probe either:
  // deleting a WebGL context also removes every event handler on its canvas, SDL's touch and
  // mouse handlers with them.)
  (void)hiddenGlWindow;
  return {RendererKind::Software, asked == "gpu" ? "software: the browser's canvas gets only what changed (no gpu here)"
                                                 : "software: the page's canvas gets only what changed"};
#endif
  if (asked == "gpu") return {RendererKind::Gpu, "gpu, as asked"};
  if (!HasGpuDevice()) return {RendererKind::Software, "software: this machine shows no GPU"};
  const std::string name = GlRendererName(hiddenGlWindow);
  if (name.empty()) return {RendererKind::Software, "software: OpenGL is not available"};
  if (IsSoftwareGlName(name)) return {RendererKind::Software, "software: OpenGL here is " + name};
  return {RendererKind::Gpu, "gpu: " + name};
}

}  // namespace eng
