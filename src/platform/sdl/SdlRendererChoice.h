#pragma once
// Which renderer a window draws with. A software OpenGL (llvmpipe, softpipe, swrast) costs far
// more than SDL's own software renderer drawing into the window surface, so `auto` takes the GPU
// renderer only where OpenGL runs on real hardware.
#include <string>

struct SDL_Window;

namespace eng {

enum class RendererKind { Software, Gpu };

struct RendererChoice {
  RendererKind kind = RendererKind::Software;
  std::string why;  // for the log: what was asked for and what was found
};

// `asked` is "software", "gpu" or "auto". Auto looks for a GPU device first and only then opens
// an OpenGL context on the hidden window (made with SDL_WINDOW_OPENGL) to read its renderer name.
RendererChoice ChooseRenderer(const std::string& asked, SDL_Window* hiddenGlWindow);
// True when `asked` may end in the GPU renderer, so the window must be made for OpenGL.
bool MayUseGpu(const std::string& asked);
// An OpenGL renderer string that names a software rasteriser.
bool IsSoftwareGlName(const std::string& glRenderer);

}  // namespace eng
