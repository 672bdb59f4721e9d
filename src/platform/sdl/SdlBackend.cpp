#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/appinfo/Application.h"
#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/image/Png.h"
#include "platform/render/Letterbox.h"
#include "platform/sdl/SdlDrawListRenderer.h"
#include "platform/sdl/SdlRendererChoice.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/CanvasFrame.h"
#include "platform/web/WebMainLoop.h"
#endif

namespace eng {

Key KeyFromSdl(int k) {
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // the Android back button
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_p: return Key::P;
    case SDLK_r: return Key::R;
    case SDLK_m: return Key::M;
    case SDLK_s: return Key::S;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
    default: return Key::Unknown;
  }
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  DropRenderer();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Open(const std::string& title, int width, int height, bool fullscreen, const std::string& renderer,
                      std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is a mouse; we map it to finger 0 ourselves
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // and a touch must not also click
  // The window's class (X11) and app id (Wayland) are the desktop entry's id, so the menu's
  // icon and name go with the window. SDL reads these before the video subsystem starts;
  // the player's own setting wins.
  ::setenv("SDL_VIDEO_X11_WMCLASS", Application::identifier().c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", Application::identifier().c_str(), 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  // Made hidden and shown once its renderer is ready: an OpenGL renderer on a window not made
  // for OpenGL would destroy and remake it, a visible flash at start-up.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (MayUseGpu(renderer)) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_ && (flags & SDL_WINDOW_OPENGL)) {
    flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  }
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 270, 480);
  if (fullscreen) SetFullscreen(true);  // still hidden: it shows at its full size
  RendererChoice choice = ChooseRenderer(renderer, (flags & SDL_WINDOW_OPENGL) ? window_ : nullptr);
  software_ = choice.kind == RendererKind::Software;
  if (!MakeRenderer(error)) {
    if (software_) return false;
    Log::Info("renderer: the GPU renderer failed (" + error + "); drawing in software");
    software_ = true;
    if (!MakeRenderer(error)) return false;
  } else {
    Log::Info("renderer: " + choice.why);
  }
  SDL_ShowWindow(window_);
  inbox_ = X11Inbox::Create(window_);
  pads_.Open();
  SDL_StartTextInput();
  startCounter_ = SDL_GetPerformanceCounter();
  return true;
}

bool SdlBackend::MakeRenderer(std::string& error) {
  if (software_) {
    // On X11 a frame shared with the server, presented without waiting for it; in the browser
    // one whose changed rectangles go onto the canvas; elsewhere the window's own pixels.
    // Without the hint SDL would first open an OpenGL context to decide whether to fake the
    // surface with a texture, loading the software rasteriser and its threads for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window_, &ww, &wh);
#ifdef __EMSCRIPTEN__
    frame_ = web::CanvasFrame::Create(ww, wh);
#else
    frame_ = X11Frame::Create(window_, ww, wh);
#endif
    surface_ = frame_ ? frame_->surface() : SDL_GetWindowSurface(window_);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  drawer_ = std::make_unique<SdlDrawListRenderer>(renderer_, surface_);
  exposed_ = true;
  return true;
}

void SdlBackend::DropRenderer() {
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  frame_.reset();
  surface_ = nullptr;  // the window's or the shared frame's
}

double SdlBackend::NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::FramePacing() {
  // Vsync does the pacing where it exists; elsewhere (virtual displays) cap at about 60 fps.
  constexpr double kFrame = 1.0 / 60.0;
  double now = NowSeconds();
  double wait = lastFrameEnd_ + kFrame - now;
  if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  lastFrameEnd_ = NowSeconds();
}

bool SdlBackend::WaitForInput(double seconds) {
  // Present nothing and sleep until an event or the next due time; the engine's clock makes up
  // the whole sleep on the next frame. Even with nothing due the window looks again twice a
  // second, for game code that watches the clock in Update rather than waiting on it.
  constexpr double kLongestSleep = 0.5;
  if (!(seconds > 0.001)) return false;
#ifdef __EMSCRIPTEN__
  web::SleepUntilInput(std::min(seconds, kLongestSleep));  // the page runs no frame till then
#else
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(seconds, kLongestSleep) * 1000.0));
#endif
  lastFrameEnd_ = NowSeconds();
  return true;
}

bool SdlBackend::HasTouchScreen() const { return SDL_GetNumTouchDevices() > 0; }

void SdlBackend::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  fullscreen_ = on;
  // SDL asks the window manager for fullscreen; an X server that runs none leaves the window
  // as it was. There the window covers the screen itself, and goes back to where it was.
  if (!X11WithoutWindowManager(window_)) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  if (!on) {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    return;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
    Log::Info(std::string("fullscreen: the screen's size is unknown (") + SDL_GetError() + "); the window stays as it is");
    fullscreen_ = false;
    return;
  }
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  static bool said = false;
  if (!said) Log::Info("fullscreen: no window manager runs on this X server; the window covers the screen itself");
  said = true;
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
}

Vec2 SdlBackend::ToReference(float wx, float wy) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float px = wx * static_cast<float>(ow) / static_cast<float>(ww);
  float py = wy * static_cast<float>(oh) / static_cast<float>(wh);
  return Letterbox::Fit(ow, oh).ToReference({px, py});
}

void SdlBackend::PollEvents(long, std::vector<InputEvent>& out) {
  SDL_Event ev;
  int ow = 1, oh = 1;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // At most one look at the window system per frame (SDL_PollEvent would look again for every
  // event), and on X11 only when the server sent something, or every tenth of a second for what
  // SDL does on its own clock (a focus change it holds back, a Ctrl+C to turn into a quit).
  constexpr double kPumpAtLeastEvery = 0.1;
  const double now = NowSeconds();
  if (!inbox_ || now - lastPump_ >= kPumpAtLeastEvery || inbox_->Waiting()) {
    SDL_PumpEvents();
    lastPump_ = now;
  }
  pads_.Update(now);
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.type = InputEvent::Type::Quit;
        out.push_back(e);
        break;
      case SDL_WINDOWEVENT:
        // Uncovered or resized: the whole frame must reach the screen again.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN)
          exposed_ = true;
        // Minimised, or (in the browser, where SDL reports the page's visibility this way) the
        // tab or app left: the game pauses a level, as a phone game does.
        if (ev.window.event == SDL_WINDOWEVENT_HIDDEN || ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          e.type = InputEvent::Type::Hidden;
          out.push_back(e);
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        e.type = InputEvent::Type::Hidden;
        out.push_back(e);
        break;
      case SDL_MOUSEMOTION:
        e.type = InputEvent::Type::MouseMove;
        e.pos = ToReference(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        out.push_back(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        e.id = ev.button.button == SDL_BUTTON_LEFT ? 0 : 1;
        e.pos = ToReference(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        out.push_back(e);
        break;
      case SDL_MOUSEWHEEL:
        e.type = InputEvent::Type::MouseWheel;
        e.wheel = static_cast<float>(ev.wheel.y);
        out.push_back(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        e.type = ev.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                 : ev.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                           : InputEvent::Type::TouchMove;
        e.id = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
        e.pos = Letterbox::Fit(ow, oh).ToReference({ev.tfinger.x * ow, ev.tfinger.y * oh});
        out.push_back(e);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key k = KeyFromSdl(ev.key.keysym.sym);
        if (k == Key::F11 && ev.type == SDL_KEYDOWN && !ev.key.repeat) SetFullscreen(!fullscreen_);
        if (ev.type == SDL_KEYDOWN && ev.key.repeat && k != Key::Backspace) break;
        e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        out.push_back(e);
        break;
      }
      case SDL_TEXTINPUT:
        e.type = InputEvent::Type::Text;
        e.text = ev.text.text;
        out.push_back(e);
        break;
      default:
        pads_.Translate(ev, out);
        break;
    }
  }
}

void SdlBackend::Present(const DrawList& list) {
  if (!renderer_) return;
  if (software_) {
    // A resized window has a new surface; the renderer that drew into the old one goes with it.
    int ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window_, &ww, &wh);
    if (!surface_ || (frame_ ? !frame_->MadeFor(ww, wh) : surface_->w != ww || surface_->h != wh)) {
      std::string error;
      DropRenderer();
      if (!MakeRenderer(error)) {
        Log::Error(error);
        return;
      }
    }
  }
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (exposed_) drawer_->Invalidate();
  const std::vector<PixelRect>& rects = drawer_->DrawChanges(list, ow, oh);
  changed_ = !rects.empty();
  step_ = drawer_->lastStep();
  exposed_ = false;
  if (!changed_) return;
  if (software_) {
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> out;
    out.reserve(rects.size());
    for (const PixelRect& r : rects) out.push_back({r.x, r.y, r.w, r.h});
    if (frame_) frame_->Present(out);
    else SDL_UpdateWindowSurfaceRects(window_, out.data(), static_cast<int>(out.size()));
  } else {
    SDL_RenderPresent(renderer_);
  }
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) {
  // Read back what was just presented; with a double-buffered renderer this is the frame
  // drawn last, because reading happens before the next draw.
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Image img(ow, oh);
  // A GPU renderer keeps the frame in a texture; the software one in the window surface.
  SDL_Texture* frame = drawer_ ? drawer_->frameTexture() : nullptr;
  if (frame) SDL_SetRenderTarget(renderer_, frame);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), ow * 4);
  if (frame) SDL_SetRenderTarget(renderer_, nullptr);
  if (read != 0) {
    error = SDL_GetError();
    return false;
  }
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      Color32 c = img.GetPixel(x, y);
      c.a = 255;
      img.SetPixel(x, y, c);
    }
  return SavePngFile(path, img, error);
}

}  // namespace eng
