#pragma once
// What the game asks of X11 itself, beside SDL, for a window there: its software frame in
// memory shared with the server, a look at the connection for waiting events, and whether a
// window manager runs.
//
// The shared frame: SDL's own window surface does the same, but waits for the server after
// every present (a round trip each frame). Here a present sends the changed rectangles and
// goes on. Every rectangle drawn is sent after it is drawn, so the window always ends up
// showing the frame even if the server reads a rectangle while the next one is drawn into it.
#include <memory>

#include "platform/sdl/WindowFrame.h"

struct SDL_Window;

namespace eng {

class X11Frame : public WindowFrame {
 public:
  // A frame for the window at its size in pixels; null where the window is not on X11, the
  // server shares no memory with this process, or its pixels are not 24-bit colour in 32 bits.
  static std::unique_ptr<X11Frame> Create(SDL_Window* window, int width, int height);
};

// Whether the X server may have sent the game anything: events Xlib has already read, or
// bytes waiting on the connection. One look at the socket, where SDL_PumpEvents makes several
// calls into the system; a frame with nothing waiting need not pump.
class X11Inbox {
 public:
  // Null where the window is not on X11.
  static std::unique_ptr<X11Inbox> Create(SDL_Window* window);
  virtual ~X11Inbox() = default;
  virtual bool Waiting() = 0;
};

// True where the window is on an X server that no window manager runs: nobody there answers
// a request for fullscreen (SDL asks the window manager), so the window must take the screen
// itself. False elsewhere, and wherever a manager announces itself on the root window.
bool X11WithoutWindowManager(SDL_Window* window);

}  // namespace eng
