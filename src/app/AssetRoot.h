#pragma once
// Where the packaged assets are: BUBBLECOMB_ASSETS, else next to the binary as installed
// (PREFIX/bin/bubblecomb reads PREFIX/share/bubblecomb/assets, wherever PREFIX was moved),
// else the folder the build was configured to install to, else the source tree it was
// built from.
#include <string>

namespace bubble {

std::string FindAssetRoot(const char* argv0);

}  // namespace bubble
