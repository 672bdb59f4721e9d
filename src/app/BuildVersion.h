#pragma once
// What --version prints: "bubblecomb 0.1.0", plus the commit when built from a git checkout
// ("bubblecomb 0.1.0 (commit 3afbd24c1f2e)", "..., with local changes" for an edited tree).
// The build writes the definition (cmake/BuildVersion.cmake) each time it runs.

namespace bubble {

const char* VersionText();

}  // namespace bubble
