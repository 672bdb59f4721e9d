#pragma once
// What the engine needs of a backend, in the three parts its users ask for: a clock, the
// events of a frame and a place to present it. The SDL backend opens a window; the headless one
// draws into an image and keeps a scripted clock; a solver game has a clock alone that matters.
// Scripted input is not a backend's business: the record-and-replay layer queues it
// (InputQueue) between the engine and the backend.
#include <string>
#include <vector>

namespace eng {

struct InputEvent;
class DrawList;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NowSeconds() = 0;  // real time since start
  // The clock moves exactly one frame's time a frame (a headless run): a record of the run
  // need not write its readings, a replay makes the same ones.
  virtual bool FixedStep() const { return false; }
};

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Events that arrived since the last call; frame is the number of the frame about to run.
  virtual void PollEvents(long frame, std::vector<InputEvent>& out) = 0;
  virtual bool HasTouchScreen() const { return false; }
  // Nothing is due for `seconds` (infinite when nothing is due at all): a window sleeps until
  // input arrives or that time has come and says whether it slept. Headless runs never wait.
  virtual bool WaitForInput(double /*seconds*/) { return false; }
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Present(const DrawList& list) = 0;
  // Whether the last Present changed anything on screen.
  virtual bool LastFrameChanged() const { return true; }
  // How far (output pixels) the last Present's changes moved or resized anything, at the most,
  // when that was all they did; -1 when anything else changed (or it cannot tell).
  virtual int LastFrameStep() const { return -1; }
  // Called once a frame after presenting: a window keeps a steady frame rate here.
  virtual void FramePacing() {}
  // Saves the last presented frame as a PNG.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

// All three: what the engine runs on.
class Backend : public Clock, public EventSource, public Presenter {};

}  // namespace eng
