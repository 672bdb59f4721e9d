#pragma once
// The settings panel's EXPORT and IMPORT: the progress file (ProgressBackup) in the data
// folder, with what happened told in a dialog. Import asks first; a refused file changes
// nothing and the dialog says why.
#include <functional>
#include <string>

namespace bubble {

namespace progresstransfer {

// Where the buttons write and read: the data folder's bubblecomb-progress.txt.
std::string FilePath();
void Export();
// `imported` runs after a file was merged in (the panel shows the switches it brought).
void AskAndImport(std::function<void()> imported);

}  // namespace progresstransfer

}  // namespace bubble
