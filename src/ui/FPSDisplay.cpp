#include "ui/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/GUI.h"

namespace bubble {

using namespace eng;

namespace {
bool g_enabled = false;
long g_lastToggleFrame = -1;  // several overlays in one scene toggle once per key press
}  // namespace

void FPSDisplay::SetEnabled(bool on) { g_enabled = on; }
bool FPSDisplay::Enabled() { return g_enabled; }

std::string FPSDisplay::FormatText(float smoothedDelta) {
  const float ms = smoothedDelta * 1000.0f;
  // Before the first frame has been measured there is no rate to show.
  const float fps = smoothedDelta > 0 ? 1.0f / smoothedDelta : 0.0f;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(ms), static_cast<double>(std::round(fps)));
  return buf;
}

void FPSDisplay::Update() {
  if (Input::GetKeyDown(Key::F3) && g_lastToggleFrame != Time::frameCount()) {
    g_lastToggleFrame = Time::frameCount();
    g_enabled = !g_enabled;
  }
  // The real frame time: a paused game (time scale 0) still draws frames, and its rate should
  // not read as growing without limit.
  deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::LateUpdate() {
  shownText.clear();
  if (!g_enabled) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float size = static_cast<float>(LabelSize(Screen::height()));
  shownText = FormatText(deltaTime);
  const Rect strip{inset.x, atBottom ? h - size - inset.y : inset.y, w - 2 * inset.x, size};
  // Immediate-mode labels draw above every canvas, the popups' included.
  GUI::Label(strip, shownText, size, textClr, textAlign, TextVAlign::Top);
}

}  // namespace bubble
