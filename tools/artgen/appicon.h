// The application icon (see appicon.cpp).
#pragma once

#include <cairo.h>

#include <string>

namespace art {

// Paints the icon into an s x s box at the origin.
void paintAppIcon(cairo_t* cr, double s);

// Writes DIR/{48x48,64x64,128x128,256x256}/apps/ID.png and DIR/scalable/apps/ID.svg,
// laid out as in the hicolor icon theme.
bool writeAppIcons(const std::string& dir, const std::string& id, std::string& error);

// Writes the browser app's icons into DIR: icon-192.png and icon-512.png (the icon on
// transparency) and icon-maskable-192.png and icon-maskable-512.png (full-bleed backdrop, the
// icon inside the central circle a launcher's mask always keeps).
bool writeWebIcons(const std::string& dir, std::string& error);

}  // namespace art
