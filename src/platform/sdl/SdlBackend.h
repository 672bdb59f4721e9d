#pragma once
// The desktop backend: a resizable, letterboxed, high-DPI-aware window (F11 toggles
// fullscreen).
//
// The window is made once, hidden, at its final size and mode, and shown when its renderer is
// ready. It draws with SDL's software renderer into the window surface (presenting only the
// rectangles that changed) or with a GPU renderer (see SdlRendererChoice); a frame that changes
// nothing presents nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/X11Window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SdlDrawListRenderer;

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  // renderer: "software", "gpu" or "auto".
  bool Open(const std::string& title, int width, int height, bool fullscreen, const std::string& renderer,
            std::string& error);

  double NowSeconds() override;
  void PollEvents(long frame, std::vector<InputEvent>& out) override;
  void Present(const DrawList& list) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  bool HasTouchScreen() const override;
  void FramePacing() override;
  bool LastFrameChanged() const override { return changed_; }
  int LastFrameStep() const override { return step_; }
  bool WaitForInput(double seconds) override;
  void SetFullscreen(bool on);
  bool IsFullscreen() const { return fullscreen_; }

 private:
  Vec2 ToReference(float windowX, float windowY) const;
  bool MakeRenderer(std::string& error);
  void DropRenderer();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<WindowFrame> frame_;  // shared with an X server, or the page's canvas; else none
  SDL_Surface* surface_ = nullptr;  // the window surface the software renderer draws into
  bool software_ = false;
  bool changed_ = true;
  int step_ = -1;
  bool exposed_ = false;  // the whole window must reach the screen again
  std::unique_ptr<SdlDrawListRenderer> drawer_;
  SdlGamepads pads_;
  std::unique_ptr<X11Inbox> inbox_;  // on X11: whether a pump would find anything
  double lastPump_ = -1;
  bool fullscreen_ = false;
  struct {
    int x = 0, y = 0, w = 540, h = 960;
  } windowed_;  // where the window was before it covered the screen itself (no window manager)
  uint64_t startCounter_ = 0;
  double lastFrameEnd_ = 0;
};

Key KeyFromSdl(int sdlKeycode);

}  // namespace eng
