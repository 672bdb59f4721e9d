#pragma once
// Measures text with the same font files and pixel sizes the draw-list renderer draws with,
// so that the UI's text layout holds on screen. One for the whole run: every backend that
// draws text (the window, the headless renderer) installs it.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/TextMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// The game's font (the packaged one, else the system's), empty when there is none.
std::string FindGameFont(bool bold);

class SdlTextMeasurer : public TextMeasurer {
 public:
  static SdlTextMeasurer& Shared();
  // Makes the shared measurer the one the UI lays text out with.
  static void Install();

  float Width(std::string_view line, float px, bool bold) override;
  float LineHeight(float px, bool bold) override;

 private:
  SdlTextMeasurer();
  TTF_Font* Font(int px, bool bold);
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string fontPath_, boldFontPath_;
};

}  // namespace eng
