#pragma once
// The game's software frame in the browser, shown on the page's canvas.
//
// The frame's pixels live in the game's memory; a present copies only the rectangles that
// changed onto the canvas's 2D context (putImageData with a dirty rectangle reads just those
// pixels straight out of that memory). A frame that changed nothing makes no canvas call.
//
// For the page's test, `bc_web_redraw_whole(width, height)` draws the last frame's draw list
// afresh into a frame of its own and returns its RGBA pixels, to compare with the canvas.
#include <memory>

#include "platform/sdl/WindowFrame.h"

namespace eng::web {

class CanvasFrame : public WindowFrame {
 public:
  // A frame for the window at its size in pixels (at most two pixels a page pixel); null where
  // the page gives no 2D canvas.
  static std::unique_ptr<CanvasFrame> Create(int windowWidth, int windowHeight);
};

}  // namespace eng::web
