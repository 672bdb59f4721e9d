#pragma once
// The first screen drawn in pieces, behind the page's loading screen. Its first frame would
// decode every picture it shows and make every scaled copy of them in one go, which took
// two thirds of a second on a slow phone, holding the page all that time. Until the whole
// screen has been drawn once, each frame the game presents does a share of it instead: the
// next pictures decoded, or the next few items drawn over the ones before, and the game's
// clock stands still meanwhile (what moves on the first screen starts moving once it shows).
// The browser's start uses it; what it presents in the end is the frame as drawn at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"

namespace eng {
class PngInParts;
class Texture;
}  // namespace eng

namespace bubble {

class FirstScreen : public eng::Backend {
 public:
  // `shown` is called once, after the first whole frame is presented. Each frame until then
  // spends about `shareSeconds` on its part (one picture's decode or one part can take longer).
  FirstScreen(std::unique_ptr<eng::Backend> inner, std::function<void()> shown, double shareSeconds = 0.025);
  ~FirstScreen() override;
  bool shown() const { return shown_; }

  double NowSeconds() override;
  bool FixedStep() const override { return inner_->FixedStep(); }
  void PollEvents(long frame, std::vector<eng::InputEvent>& out) override { inner_->PollEvents(frame, out); }
  bool HasTouchScreen() const override { return inner_->HasTouchScreen(); }
  bool WaitForInput(double seconds) override { return shown_ && inner_->WaitForInput(seconds); }
  void Present(const eng::DrawList& list) override;
  bool LastFrameChanged() const override { return !shown_ || inner_->LastFrameChanged(); }
  int LastFrameStep() const override { return shown_ ? inner_->LastFrameStep() : -1; }
  void FramePacing() override { inner_->FramePacing(); }
  bool SaveScreenshot(const std::string& path, std::string& error) override {
    return inner_->SaveScreenshot(path, error);
  }

 private:
  // Decodes a share of `t` (a large one a band of rows at a time); true once it is decoded.
  bool Decode(const eng::Texture& t, double seconds);

  std::unique_ptr<eng::Backend> inner_;
  std::function<void()> onShown_;
  double share_;
  bool started_ = false;  // the first frame (the scene's objects start in it) is over
  bool shown_ = false;
  size_t drawn_ = 0;      // items of the first screen drawn so far
  double frozenAt_ = -1;  // the clock while the first screen is being drawn
  double behind_ = 0;     // how long that took: the clock runs that much behind the inner one
  const eng::Texture* partsOf_ = nullptr;  // the picture being decoded in parts
  std::shared_ptr<const std::vector<uint8_t>> file_;
  std::unique_ptr<eng::PngInParts> parts_;
};

}  // namespace bubble
