#pragma once
// Runs the game from the command line: picks the backend, loads the first scene, plays the
// script, writes screenshots and the dump. Exit codes: 0 done, 1 failure, 2 bad command line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Monkey.h"
#include "app/RecordReplayBackend.h"
#include "platform/app/Script.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"

namespace bubble {

// Everything a running game keeps between frames. It lives on the heap: in the browser the
// frames are called by the page long after main has returned.
struct GameRun {
  Options options;
  std::unique_ptr<eng::Engine> engine;  // made by StartGame
  std::unique_ptr<eng::Backend> backend;
  std::unique_ptr<RecordReplayBackend> tap;  // between the engine and the backend (--record, replays)
  eng::Script script;
  std::unique_ptr<Monkey> monkey;  // --monkey: random input, with the game checked as it goes
  unsigned long long seed = 0;
  long frames = -1;  // stop after this many; -1 runs until the player quits
  size_t nextEvent = 0;
  int status = 0;
  bool quit = false;
  // The host paces the frames itself (the browser's animation frames): no waiting here.
  bool pacedByHost = false;
  // The first screen is drawn a part a frame (FirstScreen), and this is called once it is whole.
  bool firstScreenInParts = false;
  std::function<void()> firstScreenShown;
  int quietFrames = 0;  // frames in a row that changed nothing on screen (at most 3 counted)
  bool slowChanges = false;  // the last change only drifted (see RunFrame)
  double lastChangeAt = 0;  // the engine's real time of the last frame that changed anything
  // The start in steps (StartGameStep): the command line kept for them, the next one, and
  // what the earlier ones hand on.
  std::vector<std::string> args;
  int startStep = 0;
  RecordHeader recorded;
  std::string firstScene;
  bool runsUntilQuit = false;
};

// Sets the game up from the command line. Returns -1 when it is ready to run frames, or the
// exit code when it is not (help, version, errors).
int StartGame(int argc, const char* const* argv, GameRun& run);
// The same start one step at a time, for a host that must hand its thread back between them
// (a browser page stays responsive, and no step holds it long): KeepCommandLine first, then
// StartGameStep until it answers other than kStartGoesOn, with StartGame's answers.
constexpr int kStartGoesOn = -2;
void KeepCommandLine(int argc, const char* const* argv, GameRun& run);
int StartGameStep(GameRun& run);
// One frame: the script's events for it, the engine's step, the frame's pacing and dumps.
// False when the game is over (quit, or the frame limit reached).
bool RunFrame(GameRun& run);
// Writes the final dump and shuts the game down; returns the exit code.
int FinishGame(GameRun& run);

int RunGame(int argc, const char* const* argv);

}  // namespace bubble
