#pragma once
// Hears of every change to saved data: a preference written or deleted, a file written or
// deleted. The browser build keeps the data folder in memory and copies it to the browser's
// own database when told; elsewhere nobody listens and the files are already on disk.
#include <functional>

namespace eng {

void SetSaveListener(std::function<void()> listener);
// Called right after a change has reached the file.
void NotifySaved();

}  // namespace eng
