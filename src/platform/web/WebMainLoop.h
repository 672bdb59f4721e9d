#pragma once
// The browser's frame loop: the page calls one function per animation frame, at the display's
// own rate, and main returns while the page goes on running.
#include <functional>

namespace eng::web {

// Runs `frame` once per animation frame until it returns false, then `finish` once.
// Returns at once.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish);

}  // namespace eng::web
