#include "app/RecordReplayBackend.h"

#include "platform/storage/Files.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <sstream>

#include "levelgen/DailyDate.h"
#include "platform/app/Numbers.h"
#include "platform/input/Input.h"

namespace bubble {

using namespace eng;

namespace {
constexpr const char* kHeaderStart = "# bubblecomb record";

// The shortest decimal text that reads back as exactly this number, never in exponent form
// (script numbers are plain decimals).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// The browser build's C++ library has no floating-point to_chars: the fewest decimals that
// read back as the same number, found by trying.
template <class T>
std::string Exact(T v) {
  char buf[512];
  for (int decimals = 0; decimals <= 60; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
    if (back == v) break;
  }
  return buf;
}
#else
template <class T>
std::string Exact(T v) {
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
#endif

std::string Pos(Vec2 p) { return Exact(p.x) + " " + Exact(p.y); }
// "pad " and the pad's number; the first pad's goes without.
std::string PadWord(int pad) { return pad == 1 ? "pad " : "pad " + std::to_string(pad) + " "; }
}  // namespace

RecordReplayBackend::~RecordReplayBackend() {
  std::string error;
  FinishRecording(-1, error);
}

std::string RecordReplayBackend::HeaderLine(const RecordHeader& h) {
  std::string s = std::string(kHeaderStart) + " seed=" + std::to_string(h.seed);
  if (!h.scene.empty()) s += " scene=" + h.scene;
  if (h.level > 0) s += " level=" + std::to_string(h.level);
  // A path with spaces cannot be one word: such a run replays with --play-file given again.
  if (!h.playFile.empty() && h.playFile.find_first_of(" \t\r\n") == std::string::npos) s += " play-file=" + h.playFile;
  if (!h.versus.empty()) s += " versus=" + h.versus;
  if (!h.date.empty()) s += " date=" + h.date;
  s += std::string(" touchscreen=") + (h.touchScreen ? "1" : "0");
  return s;
}

bool RecordReplayBackend::ReadHeader(const std::string& text, RecordHeader& out, std::string& error) {
  out = RecordHeader{};
  const std::string first = text.substr(0, text.find('\n'));
  if (first.rfind(kHeaderStart, 0) != 0) return true;  // a hand-written script
  std::istringstream words(first.substr(std::strlen(kHeaderStart)));
  for (std::string w; words >> w;) {
    const size_t eq = w.find('=');
    const std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
    long n = 0;
    if (key == "seed") {
      errno = 0;
      char* end = nullptr;
      out.seed = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || *end || errno) {
        error = "the record header's seed '" + value + "' is not a number";
        return false;
      }
    } else if (key == "scene") {
      out.scene = value;
    } else if (key == "level") {
      if (!ParseLong(value, n) || n < 1 || n > 100000) {
        error = "the record header's level '" + value + "' is not a level number";
        return false;
      }
      out.level = static_cast<int>(n);
    } else if (key == "play-file") {
      out.playFile = value;
    } else if (key == "versus") {
      out.versus = value;
    } else if (key == "date") {
      levelgen::DailyDate day;
      std::string why;
      if (!levelgen::DailyDate::Parse(value, day, why)) {
        error = "the record header's date '" + value + "' is not a day (YYYY-MM-DD)";
        return false;
      }
      out.date = value;
    } else if (key == "touchscreen") {
      out.touchScreen = value == "1";
    }
    // Anything else is from a later version of the game and is left alone.
  }
  out.present = true;
  return true;
}

std::string RecordReplayBackend::EventLine(long frame, const InputEvent& e) {
  const std::string f = std::to_string(frame) + " ";
  const std::string id = std::to_string(e.id);
  using T = InputEvent::Type;
  switch (e.type) {
    case T::TouchDown: return f + "touch down " + id + " " + Pos(e.pos);
    case T::TouchMove: return f + "touch move " + id + " " + Pos(e.pos);
    case T::TouchUp: return f + "touch up " + id + " " + Pos(e.pos);
    case T::TouchCancel: return f + "touch cancel " + id + " " + Pos(e.pos);
    case T::MouseDown: return f + "mouse down " + id + " " + Pos(e.pos);
    case T::MouseUp: return f + "mouse up " + id + " " + Pos(e.pos);
    case T::MouseMove: return f + "mouse move " + Pos(e.pos);
    case T::MouseWheel: return f + "wheel " + Exact(e.wheel);
    case T::KeyDown:
    case T::KeyUp:
      // Keys the game has no name for do nothing in it.
      if (e.key == Key::Unknown) return "";
      return f + (e.type == T::KeyDown ? "keydown " : "keyup ") + Input::KeyName(e.key);
    case T::Text:
      // One line holds one piece of text; a script line cannot start with blanks.
      if (e.text.empty() || e.text.find_first_of("\r\n") != std::string::npos) return "";
      return f + "text " + e.text;
    case T::Quit: return "";  // the record ends with its own quit, at the frame the run stopped before
    case T::PadDown:
    case T::PadUp:
      return f + PadWord(e.pad) + (e.type == T::PadDown ? "down " : "up ") +
             Input::PadButtonName(static_cast<PadButton>(e.id));
    case T::PadAxis:
      return f + PadWord(e.pad) + "axis " + Input::PadAxisName(static_cast<PadAxis>(e.id)) + " " + Exact(e.value);
    case T::PadAdded: return f + PadWord(e.pad) + "added";
    case T::PadRemoved: return f + PadWord(e.pad) + "removed";
    case T::Hidden: return f + "hide";
  }
  return "";
}

bool RecordReplayBackend::StartRecording(const std::string& path, const RecordHeader& header, std::string& error) {
  // The record is written whole at the end, through the same safe writer as a dump; what
  // would refuse it (a read-only file, a missing folder) is said before the run instead.
  if (!files::CanWrite(path, error)) {
    error = "cannot write the record: " + error;
    return false;
  }
  recording_ = true;
  record_.clear();
  path_ = path;
  Write(HeaderLine(header));
  Write("# the frame, then what the game received in it; a windowed run's clock readings as 'time'"
        " ('waited': the window slept before that frame)");
  return true;
}

bool RecordReplayBackend::FinishRecording(long stoppedAtFrame, std::string& error) {
  if (!recording_) return true;
  // The replay stops where the run did.
  if (stoppedAtFrame >= 0) Write(std::to_string(stoppedAtFrame) + " quit");
  recording_ = false;
  std::string bytes;
  bytes.swap(record_);
  if (files::WriteAllBytes(path_, bytes.data(), bytes.size(), error)) return true;
  error = "cannot write the record: " + error;
  return false;
}

void RecordReplayBackend::Write(const std::string& line) {
  if (!recording_) return;
  record_ += line;
  record_ += '\n';
}

double RecordReplayBackend::NowSeconds() {
  const double now = clockSet_ ? clock_ : inner_.NowSeconds();
  pendingClock_ = now;
  pendingClockFrame_ = 0;
  return now;
}

void RecordReplayBackend::PollEvents(long frame, std::vector<InputEvent>& out) {
  const size_t before = out.size();
  inner_.PollEvents(frame, out);
  input_.Deliver(frame, out);
  if (out.size() > before) lastEventAt_ = pendingClock_;
  if (!recording_) return;
  // A headless clock is exactly 1/60 s a frame, the replay's own: only a window's is written.
  if (!inner_.FixedStep() && pendingClockFrame_ >= 0)
    Write(std::to_string(frame) + " time " + Exact(pendingClock_) + (waited_ ? " waited" : ""));
  pendingClockFrame_ = -1;
  waited_ = false;
  for (size_t i = before; i < out.size(); ++i)
    if (std::string line = EventLine(frame, out[i]); !line.empty()) Write(line);
}

}  // namespace bubble
