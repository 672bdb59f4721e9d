#pragma once
// The monkey (--monkey SECONDS): random touches, drags, clicks on the named widgets on
// screen, keys, typed text, shots and scene changes, as a restless player would make them,
// with the game's rules checked as it goes. A seed repeats a run exactly.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>

namespace eng {
class Engine;
class InputQueue;
}  // namespace eng

namespace bubble {

class Monkey {
 public:
  Monkey(eng::InputQueue& input, uint64_t seed);

  // The input for the frame about to run.
  void Act(eng::Engine& engine);
  // After a frame: false, with what broke, when the game is in a state it must never be in:
  // a cell outside the grid or of an unknown type, a negative score or move count, two
  // panels or popups in front at once, or a game that cannot shoot for longer than any
  // shot, burst and reload take while it is not over, paused or showing a panel.
  bool Check(eng::Engine& engine, std::string& fault);
  // What the run did, for the closing line.
  std::string Summary() const;
  // The last few actions, a line each, to find what led to a fault.
  std::string Recent() const;

  // Longest a live game may go without being able to shoot (a flight, bursts, falls, the
  // rows moving down and the reload animation), in frames.
  static constexpr long kLongestReloadFrames = 12 * 60;
  // How often the run checks the rules: every 30 frames, half a second of a headless run
  // (--help, the manual page and scripts/monkey.sh say so).
  static constexpr long kCheckEveryFrames = 30;

 private:
  void Drag(eng::Engine& engine, long now);
  bool ClickWidget(eng::Engine& engine, long now);
  void PressKey(long now);
  bool Shoot(long now);
  void Type(long now);
  void ChangeScene(eng::Engine& engine);
  void Note(long frame, const char* what, const std::string& detail = "");
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  eng::InputQueue& input_;
  std::mt19937_64 rng_;
  long busyUntil_ = 0;
  int sceneId_ = -1;
  long cannotShootSince_ = -1;
  long longestWait_ = 0;
  bool movedDownSeen_ = false;
  std::map<std::string, long> actions_;
  std::set<std::string> scenes_;
  std::deque<std::string> recent_;
};

}  // namespace bubble
