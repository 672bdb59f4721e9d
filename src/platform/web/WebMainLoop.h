#pragma once
// The browser's frame loop: the page calls one function per animation frame, at the display's
// own rate, and main returns while the page goes on running.
#include <functional>

namespace eng::web {

// Runs `step` as a task of its own, again and again until it returns false, handing the page
// back to the browser between two (it paints, takes input, runs what is waiting). Returns at once.
void RunInSteps(std::function<bool()> step);

// Runs `frame` once per animation frame until it returns false, then `finish` once.
// Returns at once.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish);

// The idle rule of a window, in the browser: the page runs no frame for `seconds`, or until
// input (or anything else SDL hears of: a resize, focus) arrives, whichever comes first. The
// page itself then does no work at all: no animation frame is asked for.
void SleepUntilInput(double seconds);

}  // namespace eng::web
