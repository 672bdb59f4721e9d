#pragma once
// The command line of bubblecomb. Parse errors name the offending option; the caller prints
// them and exits with code 2.
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "levelgen/DailyDate.h"
#include "platform/app/Numbers.h"
#include "rating/RatingCommand.h"

namespace bubble {

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until quit (window) or the default for headless runs
  bool seedSet = false;
  unsigned long long seed = 0;
  std::string scene;
  int level = 0;  // 0: none given
  std::string playFile;
  std::string versus;  // "LEFT,RIGHT": a versus match between these two (see the Versus scene)
  std::string scriptFile;
  std::string recordFile;  // every input received, written as a script that replays the run
  std::vector<std::pair<long, std::string>> screenshots;
  std::string dumpFile;
  std::string dataDir;
  bool fullscreen = false;
  bool fps = false;
  int width = 0, height = 0;  // window or headless image size; 0 = default
  std::string renderer = "auto";  // the window's drawing: software, gpu or auto (fits the machine)
  bool help = false;
  bool version = false;
  // Rating levels with the solver instead of playing: a level image or a built-in number,
  // or every built-in level; played with this many seeds.
  std::string rateLevel;
  bool rateLevels = false;
  long seeds = 20;
  bool progress = false;  // the rating's progress and result as lines for a program
  // Who plays ratings and the script's autoplay: "solver" or "person", whose aim is off by a
  // Gaussian error of this many degrees.
  std::string player = "solver";
  double aimError = 2.5;
  double cpuSliceMs = -1;  // --cpu-slice: the computer's share of a frame; below 0: the build's own
  std::string writeTable;  // with --rate-levels: write the level table with the measured stars here
  // The monkey: random input for this many seconds of game time, checking the game's rules.
  long monkeySeconds = 0;
  // The day played as today (the daily puzzle); not set: today in UTC.
  bool dateSet = false;
  levelgen::DailyDate date;
  // Write the progress to a file, or merge one in, and exit.
  std::string exportProgress;
  std::string importProgress;
};

bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();
// What the options ask of the game's set-up and of a rating.
GameStart StartOf(const Options& o);
RatingRequest RatingOf(const Options& o);

}  // namespace bubble
