#pragma once
// What the engine needs of a backend: a clock, input, drawing and a sound device. The SDL
// backend opens a window; the headless one draws into an image and keeps a scripted clock.
#include <string>
#include <vector>

namespace eng {

struct InputEvent;
class DrawList;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual double NowSeconds() = 0;  // real time since start
  // Events that arrived since the last call; frame is the number of the frame about to run.
  virtual void PollEvents(long frame, std::vector<InputEvent>& out) = 0;
  virtual void Present(const DrawList& list) = 0;
  // Saves the last presented frame as a PNG.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  // Scripted input: delivered with the next PollEvents, in order.
  virtual void Inject(const InputEvent& e) = 0;
  virtual void InjectAt(long frame, const InputEvent& e) = 0;
  virtual bool HasTouchScreen() const { return false; }
  virtual bool IsHeadless() const { return false; }
  // Called once a frame after presenting: a window keeps a steady frame rate here.
  virtual void FramePacing() {}
  // Whether the last Present changed anything on screen.
  virtual bool LastFrameChanged() const { return true; }
  // Nothing is due for `seconds` (infinite when nothing is due at all): a window sleeps until
  // input arrives or that time has come and says whether it slept. Headless runs never wait.
  virtual bool WaitForInput(double /*seconds*/) { return false; }
  virtual void SetFullscreen(bool) {}
  virtual bool IsFullscreen() const { return false; }
};

}  // namespace eng
