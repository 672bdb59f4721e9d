#pragma once
// A software frame of the game's own that a window shows: the renderer draws into its surface,
// and a present sends the window only the rectangles that changed (on X11 through memory shared
// with the server, in the browser onto the page's canvas).
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace eng {

class WindowFrame {
 public:
  virtual ~WindowFrame() = default;
  virtual SDL_Surface* surface() = 0;
  // Whether the frame is the one for a window of this size in pixels (a resized window needs a
  // new one). A frame may have fewer pixels than its window, which scales it.
  virtual bool MadeFor(int windowWidth, int windowHeight) const = 0;
  virtual void Present(const std::vector<SDL_Rect>& rects) = 0;
};

}  // namespace eng
