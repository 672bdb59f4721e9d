#pragma once
// Recorded replays. Wrapped around the real backend, this writes every input the game
// receives, frame by frame, as a script: touches, the mouse, keys, the pad and typed text,
// after a header comment naming the seed and where the run started. A windowed run's frames
// last what they last, so its clock readings go in too (`time`), and the script played back
// headless steps the clock the same way: the same board, score, moves and preferences.
//
// It is also where made-up input enters (scripts, the monkey, the autoplayer): its queue is
// delivered after the backend's own events of each frame, and recorded like them.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/input/InputQueue.h"

namespace eng {
struct InputEvent;
struct Options;
}  // namespace eng

namespace bubble {

// Where a recorded run started: what the header says and a replay takes back.
struct RecordHeader {
  bool present = false;
  unsigned long long seed = 0;
  std::string scene;
  int level = 0;
  std::string playFile;
  bool touchScreen = false;
  std::string versus;  // a versus match's sides, "LEFT,RIGHT"
  std::string date;    // the day it was played, YYYY-MM-DD (the daily puzzle is that day's)
};

class RecordReplayBackend : public eng::Backend {
 public:
  explicit RecordReplayBackend(eng::Backend& inner) : inner_(inner) {}
  ~RecordReplayBackend() override;

  // Starts the record; false (and why) when the file could not be written.
  bool StartRecording(const std::string& path, const RecordHeader& header, std::string& error);
  // Ends the record at the frame the run stopped before and writes it; false (and why) when
  // the write fails. Later calls do nothing.
  bool FinishRecording(long stoppedAtFrame, std::string& error);
  // A replay's `time` line: the clock reads this from now on.
  void SetClock(double seconds) {
    clock_ = seconds;
    clockSet_ = true;
  }
  // The window slept before the coming frame (idle waiting): its record line says so, since
  // the engine then takes the whole sleep as the frame's time.
  void NoteWaited() { waited_ = true; }

  static std::string HeaderLine(const RecordHeader& h);
  // Reads the header of a recorded script, if it has one (the first line).
  static bool ReadHeader(const std::string& scriptText, RecordHeader& out, std::string& error);
  // The script line for one event; empty for events a script cannot say (or need not).
  static std::string EventLine(long frame, const eng::InputEvent& e);

  double NowSeconds() override;
  void PollEvents(long frame, std::vector<eng::InputEvent>& out) override;
  void Present(const eng::DrawList& list) override { inner_.Present(list); }
  bool SaveScreenshot(const std::string& path, std::string& error) override { return inner_.SaveScreenshot(path, error); }
  bool HasTouchScreen() const override { return inner_.HasTouchScreen(); }
  bool FixedStep() const override { return inner_.FixedStep(); }
  void FramePacing() override { inner_.FramePacing(); }
  bool LastFrameChanged() const override { return inner_.LastFrameChanged(); }
  int LastFrameStep() const override { return inner_.LastFrameStep(); }
  bool WaitForInput(double seconds) override { return inner_.WaitForInput(seconds); }
  // Scripted input: delivered with the frames' events, as the player's would be.
  eng::InputQueue& input() { return input_; }
  // The clock's reading when the last event (the player's or scripted) arrived; -1: none yet.
  double lastEventAt() const { return lastEventAt_; }

 private:
  void Write(const std::string& line);
  eng::Backend& inner_;
  eng::InputQueue input_;
  double lastEventAt_ = -1;
  bool recording_ = false;
  std::string record_;  // the lines so far
  std::string path_;
  long pendingClockFrame_ = -1;  // the frame whose clock reading waits for its frame number
  double pendingClock_ = 0;
  bool clockSet_ = false;
  bool waited_ = false;
  double clock_ = 0;
};

}  // namespace bubble
