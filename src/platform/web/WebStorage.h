#pragma once
// Saved data in the browser: the data folder is a memory file system mounted over IndexedDB
// (the page loads it before the game starts). Every change is copied to IndexedDB right
// after it reaches the file, so a reload or a closed tab loses nothing.
namespace eng::web {

// Listens for saved-data changes and flushes the data folder to IndexedDB after each.
void FlushSavedDataAfterEveryChange();
// Starts copying the data folder to IndexedDB now (the page coalesces overlapping requests).
void FlushSavedData();

}  // namespace eng::web
