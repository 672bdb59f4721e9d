#pragma once
// The command line's rating: "--rate-level PNG|N [--seeds K]" prints one line for the level,
// "--rate-levels" a table of every built-in level (the one used to order them).
#include "platform/app/CommandLine.h"

namespace bubble {

// Exit code: 0 rated, 2 a level that can't be read.
int RunRatingCommand(const eng::Options& options);

}  // namespace bubble
