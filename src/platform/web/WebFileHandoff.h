#pragma once
// Files to and from the player's device through the page: a download for a file the game
// gives, the browser's file picker for one it takes.
namespace eng::web {

void InstallFileHandoff();

}  // namespace eng::web
