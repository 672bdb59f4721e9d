#include "platform/sdl/SdlTextMeasurer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"

namespace eng {

namespace {

// Opens and measures a line with it: an empty, cut or foreign file (a picture renamed .ttf)
// either fails to open or has no glyphs to measure. The measurer and every renderer look for
// the same faces: a file is checked once for each size and time it has.
std::string FontProblem(const std::string& path) {
  if (!TTF_WasInit() && TTF_Init() != 0) return {};  // nothing can be checked, nor drawn
  struct stat st {};
  const std::string key = ::stat(path.c_str(), &st) == 0
                              ? path + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtime)
                              : std::string();
  static std::map<std::string, std::string> checked;
  if (auto it = checked.find(key); !key.empty() && it != checked.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
  if (!f) return TTF_GetError();
  int w = 0, h = 0;
  bool ok = TTF_GlyphIsProvided32(f, 'A') && TTF_SizeUTF8(f, "Level 12", &w, &h) == 0 && w > 0 && h > 0;
  TTF_CloseFont(f);
  std::string problem = ok ? std::string() : "it has no usable letters";
  if (!key.empty()) checked[key] = problem;
  return problem;
}

}  // namespace

std::string FindGameFont(bool bold) {
  std::string path;
  const char* name = bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
  std::string sys = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                         : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (Assets().Find(name, path)) {
    std::string problem = FontProblem(path);
    if (problem.empty()) return path;
    // Said once a run for each face, though the measurer and every renderer look for it.
    static std::set<std::string> told;
    if (told.insert(path).second)
      Log::Error("the font " + path + " cannot be used (" + problem + "); " +
                 (files::FileExists(sys) ? "the system's " + sys + " is used instead" : "labels are not drawn"));
  }
  return files::FileExists(sys) ? sys : std::string();
}

SdlTextMeasurer& SdlTextMeasurer::Shared() {
  // Lives to the end of the run with its fonts open: the font library is never shut down
  // before the process ends, and closing fonts during static destruction would race it.
  static SdlTextMeasurer* shared = new SdlTextMeasurer();
  return *shared;
}

void SdlTextMeasurer::Install() { SetTextMeasurer(&Shared()); }

SdlTextMeasurer::SdlTextMeasurer() {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
  fontPath_ = FindGameFont(false);
  boldFontPath_ = FindGameFont(true);
}

TTF_Font* SdlTextMeasurer::Font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold && !boldFontPath_.empty() ? boldFontPath_ : fontPath_;
  TTF_Font* f = path.empty() || !TTF_WasInit() ? nullptr : TTF_OpenFont(path.c_str(), px);
  fonts_[key] = f;
  return f;
}

// Measured at the whole pixel size the renderer would open, then scaled to the asked size.
float SdlTextMeasurer::Width(std::string_view line, float px, bool bold) {
  if (line.empty() || px <= 0) return 0;
  const int whole = std::clamp(static_cast<int>(std::lround(px)), 4, 400);
  TTF_Font* f = Font(whole, bold);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) != 0)
    return static_cast<float>(line.size()) * px * (bold ? 0.62f : 0.56f);
  return static_cast<float>(w) * px / static_cast<float>(whole);
}

float SdlTextMeasurer::LineHeight(float px, bool bold) {
  if (px <= 0) return 0;
  const int whole = std::clamp(static_cast<int>(std::lround(px)), 4, 400);
  TTF_Font* f = Font(whole, bold);
  if (!f) return px * 1.17f;
  return static_cast<float>(TTF_FontHeight(f)) * px / static_cast<float>(whole);
}

}  // namespace eng
