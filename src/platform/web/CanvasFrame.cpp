#include "platform/web/CanvasFrame.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlDrawListRenderer.h"

namespace eng::web {
namespace {

// Pixels a page pixel at most. A browser copies a canvas's whole picture on to its compositor
// for every frame that changed any of it, and every pixel drawn costs: three a page pixel (a
// phone's own) cost more than twice what two do, and two are still sharp at arm's length.
constexpr double kMostPixelsPerPagePixel = 2.0;

// The frame is shown on a canvas of its own laid over the page's canvas, which keeps taking
// the input and its size (SDL's). Where the browser can, the canvas is drawn by a worker: a
// browser without a GPU copies a canvas's whole picture on to its compositor for every frame
// that changed any of it, and that copy is then the worker's, off the thread the game runs on.
// The context is opaque: the frame's alpha is 255 everywhere and nothing shows behind it.
// Module.bcReadFrame() gives the canvas's pixels back (a promise), for the page's test.
EM_JS(int, bc_canvas_open, (int width, int height), {
  var f = Module['bcFrame'];
  if (!f) {
    var main = Module['canvas'];
    if (!main || !main.parentNode) return 0;
    var shown = document.createElement('canvas');
    shown.id = 'frame';
    shown.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:100%;display:block;pointer-events:none';
    main.parentNode.insertBefore(shown, main.nextSibling);
    f = {canvas : shown, worker : null, ctx : null, image : null, reads : {}, lastRead : 0, width : 0, height : 0, free : []};
    if (shown.transferControlToOffscreen && typeof Worker !== 'undefined' && typeof OffscreenCanvas !== 'undefined') {
      try {
        var code = 'var ctx = null;\n' +
                   'onmessage = function (e) {\n' +
                   '  var m = e.data;\n' +
                   '  if (m.canvas) { ctx = m.canvas.getContext("2d", {alpha: false}); return; }\n' +
                   '  if (m.size) { ctx.canvas.width = m.size[0]; ctx.canvas.height = m.size[1]; return; }\n' +
                   '  if (m.read) {\n' +
                   '    var d = ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data;\n' +
                   '    postMessage({read: m.read, data: d.buffer}, [d.buffer]);\n' +
                   '    return;\n' +
                   '  }\n' +
                   '  for (var i = 0; i < m.rects.length; i++) {\n' +
                   '    var r = m.rects[i];\n' +
                   '    ctx.putImageData(new ImageData(new Uint8ClampedArray(r[4], 0, r[2] * r[3] * 4), r[2], r[3]), r[0], r[1]);\n' +
                   '  }\n' +
                   '  postMessage({free: m.rects.map(function (r) { return r[4]; })}, m.rects.map(function (r) { return r[4]; }));\n' +
                   '};\n';
        var worker = new Worker(URL.createObjectURL(new Blob([code], {type : 'text/javascript'})));
        var off = shown.transferControlToOffscreen();
        worker.postMessage({canvas : off}, [off]);
        worker.onmessage = function(e) {
          if (e.data.free) {  // buffers back from the worker, to be filled again
            f.free.push.apply(f.free, e.data.free);
            return;
          }
          var done = f.reads[e.data.read];
          delete f.reads[e.data.read];
          if (done) done({width : f.width, height : f.height, data : new Uint8ClampedArray(e.data.data)});
        };
        f.worker = worker;
      } catch (e) {
        f.worker = null;
      }
    }
    if (!f.worker) {
      f.ctx = shown.getContext('2d', {alpha : false});
      if (!f.ctx) return 0;
    }
    Module['bcFrame'] = f;
    Module['bcReadFrame'] = function() {
      return new Promise(function(resolve) {
        if (!f.worker) {
          resolve({width : f.width, height : f.height, data : f.ctx.getImageData(0, 0, f.width, f.height).data});
          return;
        }
        f.reads[++f.lastRead] = resolve;
        f.worker.postMessage({read : f.lastRead});
      });
    };
  }
  f.width = width;
  f.height = height;
  f.image = null;
  // A new size also clears the canvas: the first present is whole.
  if (f.worker) {
    f.worker.postMessage({size : [ width, height ]});
  } else {
    f.canvas.width = width;
    f.canvas.height = height;
  }
  return 1;
});

// `rects` holds x, y, w, h for each of `n` rectangles. For the worker each rectangle's pixels are
// copied out of the game's memory (and handed over, not copied again); on the page the
// ImageData is a view of the frame in that memory, made again only when the memory moved (it
// grew).
EM_JS(void, bc_canvas_put, (const void* pixels, int width, int height, const int* rects, int n), {
  var f = Module['bcFrame'];
  if (f.worker) {
    // Just the rectangle's pixels, row after row (a falling bubble's square, not the rows of
    // the whole canvas it crosses), into a buffer the worker handed back (or a new one, of at
    // least a quarter of the frame, while there are few).
    var list = [], moved = [];
    for (var i = 0, r = rects >> 2; i < n; i++, r += 4) {
      var x = HEAP32[r], y = HEAP32[r + 1], w = HEAP32[r + 2], h = HEAP32[r + 3];
      var bytes = w * h * 4, rows = null;
      for (var k = 0; k < f.free.length && !rows; k++) {
        if (f.free[k].byteLength >= bytes) rows = f.free.splice(k, 1)[0];
      }
      if (!rows) rows = new ArrayBuffer(Math.max(bytes, width * height));
      var to = new Uint8Array(rows, 0, bytes), from = pixels + (y * width + x) * 4;
      if (w === width) {
        to.set(HEAPU8.subarray(from, from + bytes));
      } else {
        for (var row = 0; row < h; row++, from += width * 4) to.set(HEAPU8.subarray(from, from + w * 4), row * w * 4);
      }
      list.push([ x, y, w, h, rows ]);
      moved.push(rows);
    }
    f.worker.postMessage({rects : list}, moved);
    return;
  }
  var img = f.image;
  if (!img || img.data.buffer !== HEAPU8.buffer || img.data.byteOffset !== pixels || img.width !== width ||
      img.height !== height) {
    img = f.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
  }
  for (var i = 0, r = rects >> 2; i < n; i++, r += 4)
    f.ctx.putImageData(img, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
});

EM_JS(double, bc_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });

class Canvas2dFrame : public CanvasFrame {
 public:
  ~Canvas2dFrame() override {
    if (surface_) SDL_FreeSurface(surface_);
    std::free(pixels_);
  }
  bool Open(int windowWidth, int windowHeight) {
    windowWidth_ = windowWidth, windowHeight_ = windowHeight;
    const double dpr = bc_device_pixel_ratio();
    const double keep = dpr > kMostPixelsPerPagePixel ? kMostPixelsPerPagePixel / dpr : 1.0;
    const int width = std::max(1, static_cast<int>(std::lround(windowWidth * keep)));
    const int height = std::max(1, static_cast<int>(std::lround(windowHeight * keep)));
    if (!bc_canvas_open(width, height)) return false;
    // Bytes R, G, B, A in memory: ImageData's own order, so nothing is converted. Not
    // cleared first (five megabytes on a phone): the renderer's first frame draws all of it.
    pixels_ = std::malloc(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!pixels_) return false;
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    return surface_ && surface_->pitch == width * 4;
  }
  SDL_Surface* surface() override { return surface_; }
  bool MadeFor(int windowWidth, int windowHeight) const override {
    return windowWidth == windowWidth_ && windowHeight == windowHeight_;
  }
  void Present(const std::vector<SDL_Rect>& rects) override {
    if (rects.empty()) return;
    flat_.clear();
    for (const SDL_Rect& r : rects)
      if (r.w > 0 && r.h > 0) flat_.insert(flat_.end(), {r.x, r.y, r.w, r.h});
    bc_canvas_put(surface_->pixels, surface_->w, surface_->h, flat_.data(), static_cast<int>(flat_.size() / 4));
  }

 private:
  SDL_Surface* surface_ = nullptr;
  void* pixels_ = nullptr;  // the surface's
  int windowWidth_ = 0, windowHeight_ = 0;
  std::vector<int> flat_;
};

}  // namespace

std::unique_ptr<CanvasFrame> CanvasFrame::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto frame = std::make_unique<Canvas2dFrame>();
  if (!frame->Open(width, height)) return nullptr;
  return frame;
}

}  // namespace eng::web

// Valid until the next call; null when it failed.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* bc_web_redraw_whole(int width, int height) {
  using namespace eng;
  static SDL_Surface* surface = nullptr;
  if (surface) SDL_FreeSurface(surface);
  surface = width > 0 && height > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
                                    : nullptr;
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) return nullptr;
  {
    // A renderer of its own: none of the window's caches or remembered frames take part.
    SdlDrawListRenderer whole(renderer, surface);
    whole.Draw(Engine::Get().lastDrawList(), width, height);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return static_cast<const unsigned char*>(surface->pixels);
}
