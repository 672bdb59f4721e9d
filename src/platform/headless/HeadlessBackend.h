#pragma once
// A real backend without a window: each frame it redraws what changed with SDL's software
// renderer into an image, keeps a scripted clock of exactly 1/60 s a frame and takes scripted
// input itself (a test drives an engine on it directly; the game's own scripts go through the
// record-and-replay layer's queue).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class SdlDrawListRenderer;
class Image;

class HeadlessBackend : public Backend, public InputQueue {
 public:
  // width x height is the size of the image frames are drawn into (any aspect; letterboxed).
  explicit HeadlessBackend(int width = 540, int height = 960, bool draw = true);
  ~HeadlessBackend() override;

  double NowSeconds() override { return static_cast<double>(frame_) * frameSeconds; }
  void PollEvents(long frame, std::vector<InputEvent>& out) override;
  void Present(const DrawList& list) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  bool FixedStep() const override { return true; }
  bool HasTouchScreen() const override { return touchScreen; }

  bool LastFrameChanged() const override { return changed_; }

  bool CaptureImage(Image& out) const;  // the last drawn frame
  double frameSeconds = 1.0 / 60.0;
  bool touchScreen = false;
  bool drawing() const { return renderer_ != nullptr; }

 private:
  int width_, height_;
  long frame_ = 0;
  bool changed_ = true;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawListRenderer> drawer_;
};

}  // namespace eng
