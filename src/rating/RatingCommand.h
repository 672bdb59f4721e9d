#pragma once
// The command line's rating: "--rate-level PNG|N [--seeds K]" prints one line for the level,
// "--rate-levels" a table of every built-in level (the one used to order them).
#include <string>

namespace bubble {

// What the command line asks of a rating.
struct RatingRequest {
  std::string rateLevel;  // a level image or a built-in number
  bool rateLevels = false;  // every built-in level instead
  long seeds = 20;  // games per level
  bool progress = false;  // progress and result as lines for a program
  std::string player = "solver";  // or "person", whose aim is off by aimError degrees
  double aimError = 2.5;
  std::string writeTable;  // with rateLevels: the level table with the measured stars goes here
};

// Exit code: 0 rated, 2 a level that can't be read.
int RunRatingCommand(const RatingRequest& options);

}  // namespace bubble
