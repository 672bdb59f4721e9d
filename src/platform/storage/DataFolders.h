#pragma once
// Where the game keeps what it writes: preferences, progress, screenshots.
#include <string>

namespace eng {

// On the desktop both are the same folder; they are kept apart because phones
// distinguish a cache-like data folder from one that survives updates.
struct DataFolders {
  std::string dataPath;
  std::string persistentDataPath;
};

// With a non-empty override (--data-dir) both are that folder. Otherwise
// $XDG_DATA_HOME/bubblecomb when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/bubblecomb. The folder is created when missing. Paths carry
// no trailing slash.
bool ResolveDataFolders(const std::string& overrideDir, DataFolders& out, std::string& error);

}  // namespace eng
