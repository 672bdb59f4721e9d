#pragma once
// Runs the game from the command line: picks the backend, loads the first scene, plays the
// script, writes screenshots and the dump. Exit codes: 0 done, 1 failure, 2 bad command line.
namespace bubble {
int RunGame(int argc, const char* const* argv);
}
