#include "platform/headless/HeadlessBackend.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/image/Png.h"
#include "platform/sdl/SdlDrawListRenderer.h"
#include "platform/sdl/SdlTextMeasurer.h"

namespace eng {

HeadlessBackend::HeadlessBackend(int width, int height, bool draw) : width_(width), height_(height) {
  // Text is laid out with the real font even when nothing is drawn, as it would be on screen.
  SdlTextMeasurer::Install();
  if (!draw) return;
  // No video subsystem: software rendering onto a surface works without any display.
  if (!SDL_WasInit(0)) SDL_Init(0);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("headless drawing is unavailable: ") + SDL_GetError());
    return;
  }
  drawer_ = std::make_unique<SdlDrawListRenderer>(renderer_, surface_);
}

HeadlessBackend::~HeadlessBackend() {
  // Torn down in reverse order of creation, since the drawer was given the renderer and the
  // renderer draws into the surface.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::PollEvents(long frame, std::vector<InputEvent>& out) {
  frame_ = frame + 1;  // the clock reads the end of the frame about to run
  Deliver(frame, out);
}

void HeadlessBackend::Present(const DrawList& list) {
  if (!drawer_) return;
  changed_ = !drawer_->DrawChanges(list, width_, height_).empty();
  // SDL may batch draw calls; the flush makes them reach the surface, whose pixels CaptureImage
  // reads directly.
  SDL_RenderFlush(renderer_);
}

bool HeadlessBackend::CaptureImage(Image& out) const {
  if (!surface_) return false;
  out = Image(width_, height_);
  SDL_LockSurface(surface_);
  // Copied row by row because pitch may exceed the pixel bytes of a row, which are 2160 at width
  // 540.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * width_ * 4,
                static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                static_cast<size_t>(width_) * 4);
  SDL_UnlockSurface(surface_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Color32 c = out.GetPixel(x, y);
      // Makes the image opaque whatever alpha the drawing left behind.
      c.a = 255;
      out.SetPixel(x, y, c);
    }
  return true;
}

bool HeadlessBackend::SaveScreenshot(const std::string& path, std::string& error) {
  Image img;
  if (!CaptureImage(img)) {
    error = "headless drawing is unavailable";
    return false;
  }
  return SavePngFile(path, img, error);
}

}  // namespace eng
