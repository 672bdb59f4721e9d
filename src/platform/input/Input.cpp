/*
 * Turns the stream of input events into a per-frame picture that game code can query. BeginFrame
 * clears what lasted one frame, replays the events left waiting from the frame before, then
 * applies the new ones through Apply. When an event would hide a change made earlier in the same
 * frame, such as a release right after its press, Apply refuses it, and it waits with everything
 * behind it. The queries then read the State kept by the current engine, which stays the same
 * until the next BeginFrame or Reset. Name tables at the end translate keys, buttons and axes to
 * text and back.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

#include "platform/core/Engine.h"

namespace eng {
namespace {

constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);

// One controller. held lasts from press to release, while down and up are true only in the frame
// of the change.
struct Pad {
  std::array<bool, kPadButtons> held{}, down{}, up{};
  std::array<float, kPadAxes> axes{};
  bool gone = false;  // pulled out this frame: it lets go now and is forgotten next frame
};

// Mixes two lifetimes: down, up, wheel, text, the keysDown and keysUp sets, hidden and mouseMoved
// describe one frame and are cleared by BeginFrame, while held buttons and keys, the mouse
// position, pads and quit carry over. A new per-frame field must be cleared there too.
struct State {
  std::vector<Touch> touches;
  std::vector<InputEvent> deferred;  // an up that came in the frame of its down waits a frame
  Vec2 mouse;
  std::array<bool, 3> held{}, down{}, up{};
  float wheel = 0;
  std::set<Key> keysHeld, keysDown, keysUp;
  std::string text;
  bool touchScreen = false;
  bool quit = false;
  bool hidden = false;
  bool mouseMoved = false;
  std::map<int, Pad> pads;  // by number
};
// Each engine reads its own input: a solver game stepped between the game's frames sees none
// of the player's touches.
State& S() { return Engine::Get().Local<State>(); }

// The pointer leads into the touches vector, so adding or erasing a touch makes it invalid.
Touch* FindTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// Returns false when the event must wait for the next frame.
bool ApplyTouch(InputEvent::Type type, int id, Vec2 pos) {
  auto& s = S();
  Touch* t = FindTouch(id);
  switch (type) {
    case InputEvent::Type::TouchDown:
      if (t) {
        // The finger's previous touch ended this frame and is still listed. Adding a second one
        // now would put two touches with the same id in the list, so the new press waits until
        // BeginFrame has erased the old.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        return true;  // already down
      }
      s.touches.push_back({id, TouchPhase::Began, pos, {0, 0}});
      return true;
    case InputEvent::Type::TouchMove:
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      // Several moves in a frame add up: from x = 10 to 14 and then 20, the delta is 4 + 6 = 10.
      t->deltaPosition += pos - t->position;
      t->position = pos;
      // A touch that moves in its first frame stays Began, or the game would never see it begin.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    case InputEvent::Type::TouchUp:
    case InputEvent::Type::TouchCancel:
      if (!t) return true;
      // A tap that begins and ends within one frame is spread out: Began in the first, Ended in
      // the second, erased at the start of the third.
      if (t->phase == TouchPhase::Began) return false;
      t->deltaPosition += pos - t->position;
      t->position = pos;
      t->phase = type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    default:
      return true;
  }
}

bool Apply(const InputEvent& e) {
  auto& s = S();
  switch (e.type) {
    case InputEvent::Type::TouchDown:
    case InputEvent::Type::TouchMove:
    case InputEvent::Type::TouchUp:
    case InputEvent::Type::TouchCancel:
      return ApplyTouch(e.type, e.id, e.pos);
    case InputEvent::Type::MouseMove:
      if (e.pos.x != s.mouse.x || e.pos.y != s.mouse.y) s.mouseMoved = true;
      s.mouse = e.pos;
      // Without a touch screen a drag with the primary button also moves finger 0. With one,
      // fingers come from touch events alone.
      if (!s.touchScreen && s.held[0]) ApplyTouch(InputEvent::Type::TouchMove, 0, e.pos);
      return true;
    case InputEvent::Type::MouseDown: {
      if (e.id < 0 || e.id > 2) return true;
      // Released earlier this frame: the new press waits, so that the release and the press are
      // seen in separate frames.
      if (s.up[e.id]) return false;
      s.mouse = e.pos;
      s.down[e.id] = true;
      s.held[e.id] = true;
      if (!s.touchScreen && e.id == 0 && !ApplyTouch(InputEvent::Type::TouchDown, 0, e.pos)) {
        s.down[0] = false;
        return false;
      }
      return true;
    }
    case InputEvent::Type::MouseUp: {
      if (e.id < 0 || e.id > 2) return true;
      if (s.down[e.id]) return false;  // pressed this very frame: release next frame
      s.mouse = e.pos;
      // A release without a known press sets no up flag.
      if (!s.held[e.id]) return true;
      // The touch goes first: if it has to wait, held and up are still unchanged and the whole
      // event can be applied again next frame.
      if (!s.touchScreen && e.id == 0 && !ApplyTouch(InputEvent::Type::TouchUp, 0, e.pos)) return false;
      s.held[e.id] = false;
      s.up[e.id] = true;
      return true;
    }
    case InputEvent::Type::MouseWheel:
      s.wheel += e.wheel;
      return true;
    case InputEvent::Type::KeyDown:
      // Repeated KeyDown events for a key already held do not count as new presses.
      if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
      s.keysHeld.insert(e.key);
      return true;
    case InputEvent::Type::KeyUp:
      // Pressed this very frame: the release waits, so that the key is seen held for at least one
      // frame.
      if (s.keysDown.count(e.key)) return false;
      s.keysHeld.erase(e.key);
      s.keysUp.insert(e.key);
      return true;
    case InputEvent::Type::Text:
      s.text += e.text;
      return true;
    case InputEvent::Type::Quit:
      // Stays set from frame to frame; only Reset clears it.
      s.quit = true;
      return true;
    case InputEvent::Type::Hidden:
      s.hidden = true;
      return true;
    case InputEvent::Type::PadDown: {
      if (e.id < 0 || e.id >= static_cast<int>(kPadButtons)) return true;
      // The lookup creates the pad if its number is new, so a pad can become known by its first
      // button or axis event without a PadAdded.
      Pad& p = s.pads[e.pad];
      if (p.gone) return false;  // plugged in again the frame it went: next frame
      // A repeated press of a held button does not set down again.
      if (!p.held[e.id]) p.down[e.id] = true;
      p.held[e.id] = true;
      return true;
    }
    case InputEvent::Type::PadUp: {
      if (e.id < 0 || e.id >= static_cast<int>(kPadButtons)) return true;
      Pad& p = s.pads[e.pad];
      if (p.down[e.id]) return false;  // pressed this very frame: release next frame
      if (p.held[e.id]) p.up[e.id] = true;
      p.held[e.id] = false;
      return true;
    }
    case InputEvent::Type::PadAxis: {
      if (e.id < 0 || e.id >= static_cast<int>(kPadAxes)) return true;
      Pad& p = s.pads[e.pad];
      if (p.gone) return false;
      p.axes[e.id] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    }
    case InputEvent::Type::PadAdded:
      if (auto it = s.pads.find(e.pad); it != s.pads.end() && it->second.gone) return false;
      // The bare lookup is the whole work: it creates an entry with nothing held, and leaves a pad
      // that is already known as it was.
      s.pads[e.pad];
      return true;
    case InputEvent::Type::PadRemoved: {
      auto it = s.pads.find(e.pad);
      if (it == s.pads.end()) return true;
      Pad& p = it->second;
      // Releases what was held as if the player had let go, so that code waiting for a button's up
      // still gets it. The entry must outlive this frame for those flags to be read; BeginFrame
      // erases it next time.
      for (size_t b = 0; b < kPadButtons; ++b) {
        if (p.held[b]) p.up[b] = true;
        p.held[b] = false;
      }
      p.axes = {};
      p.gone = true;
      return true;
    }
  }
  return true;
}

}  // namespace

void Input::BeginFrame(const std::vector<InputEvent>& events, bool hasTouchScreen) {
  auto& s = S();
  // Set before any event is applied, since the mouse cases consult it to decide whether to drive
  // finger 0.
  s.touchScreen = hasTouchScreen;
  // Ended touches have to go before the loop below, which would otherwise turn them back into
  // Stationary ones.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  s.down = {};
  s.up = {};
  s.wheel = 0;
  s.keysDown.clear();
  s.keysUp.clear();
  s.text.clear();
  s.mouseMoved = false;
  s.hidden = false;
  for (auto it = s.pads.begin(); it != s.pads.end();) {
    if (it->second.gone) {
      it = s.pads.erase(it);
      continue;
    }
    it->second.down = {};
    it->second.up = {};
    ++it;
  }

  std::vector<InputEvent> pending;
  // Emptied by the swap because the loop below fills s.deferred again. The older events come first
  // in pending, ahead of this frame's. A double tap arriving in one frame, down, up, down, up,
  // thus plays out one event per frame over four frames.
  pending.swap(s.deferred);
  pending.insert(pending.end(), events.begin(), events.end());
  bool deferring = false;
  for (const auto& e : pending) {
    // Once one event waits, the rest wait with it so that their order is kept.
    if (deferring || !Apply(e)) {
      deferring = true;
      s.deferred.push_back(e);
    }
  }
}

// Drops everything, including waiting events, held keys and known pads. A pad shows up again with
// its next event other than a removal.
void Input::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  // An index out of range gives a default Touch, whose phase is Began and finger 0, so check
  // against touchCount rather than the result.
  return (i >= 0 && i < static_cast<int>(t.size())) ? t[i] : Touch{};
}
// A reference to the live list, which the next BeginFrame changes; copy it to keep it longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().down[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().up[b]; }
float Input::mouseScrollDelta() { return S().wheel; }
bool Input::GetKeyDown(Key k) { return S().keysDown.count(k) != 0; }
bool Input::GetKey(Key k) { return S().keysHeld.count(k) != 0; }
bool Input::GetKeyUp(Key k) { return S().keysUp.count(k) != 0; }
const std::string& Input::inputString() { return S().text; }
bool Input::touchSupported() { return S().touchScreen; }
bool Input::quitRequested() { return S().quit; }
bool Input::wentOutOfSight() { return S().hidden; }
bool Input::mouseMoved() { return S().mouseMoved; }
namespace {
// Any pad's button, or one pad's (0 or less: any).
bool PadFlag(std::array<bool, kPadButtons> Pad::*flags, PadButton b, int pad) {
  // Count and anything above it would index past the end of the flag arrays.
  if (b >= PadButton::Count) return false;
  for (const auto& [number, p] : S().pads)
    if ((pad <= 0 || number == pad) && (p.*flags)[static_cast<size_t>(b)]) return true;
  return false;
}
// The most tilted of the pads' sticks, or one pad's.
float PadStick(PadAxis a, int pad) {
  if (a >= PadAxis::Count) return 0.0f;
  // Compared by size with the sign kept: tilts of 0.3 and -0.8 give -0.8. On a tie the lowest pad
  // number wins, as the map is ordered and the comparison strict.
  float v = 0;
  for (const auto& [number, p] : S().pads)
    if ((pad <= 0 || number == pad) && std::fabs(p.axes[static_cast<size_t>(a)]) > std::fabs(v))
      v = p.axes[static_cast<size_t>(a)];
  return v;
}
}  // namespace

bool Input::GetPadButtonDown(PadButton b) { return PadFlag(&Pad::down, b, 0); }
bool Input::GetPadButton(PadButton b) { return PadFlag(&Pad::held, b, 0); }
bool Input::GetPadButtonUp(PadButton b) { return PadFlag(&Pad::up, b, 0); }
float Input::GetPadAxis(PadAxis a) { return PadStick(a, 0); }
// PadFlag takes 0 or less to mean any pad, so the check on pad keeps a number such as
// Actions::kNoPad from matching them all.
bool Input::GetPadButtonDown(PadButton b, int pad) { return pad > 0 && PadFlag(&Pad::down, b, pad); }
bool Input::GetPadButton(PadButton b, int pad) { return pad > 0 && PadFlag(&Pad::held, b, pad); }
float Input::GetPadAxis(PadAxis a, int pad) { return pad > 0 ? PadStick(a, pad) : 0.0f; }
std::vector<int> Input::Pads() {
  std::vector<int> out;
  // A pad pulled out this frame is left out here, though its up flags can still be read.
  for (const auto& [number, p] : S().pads)
    if (!p.gone) out.push_back(number);
  return out;
}
bool Input::AnythingHeld() {
  const State& s = S();
  if (!s.keysHeld.empty()) return true;
  for (const auto& [number, p] : s.pads) {
    for (bool b : p.held)
      if (b) return true;
    // Any tilt counts, even one inside the dead zone that Actions applies. Pads pulled out have
    // their axes zeroed and buttons released, so they never count.
    for (float v : p.axes)
      if (std::fabs(v) > 0.0f) return true;
  }
  return false;
}

namespace {
// Serves both directions, KeyName and KeyFromName. Names must be in lower case, because the lookup
// lowers its input before comparing.
const std::pair<Key, const char*> kKeyNames[] = {
    {Key::Escape, "escape"}, {Key::Space, "space"}, {Key::Enter, "enter"}, {Key::Backspace, "backspace"},
    {Key::Delete, "delete"}, {Key::Tab, "tab"}, {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"},
    {Key::Down, "down"}, {Key::Home, "home"}, {Key::End, "end"}, {Key::F1, "f1"}, {Key::F2, "f2"},
    {Key::F3, "f3"}, {Key::F4, "f4"}, {Key::F5, "f5"}, {Key::F11, "f11"}, {Key::F12, "f12"}, {Key::P, "p"},
    {Key::R, "r"}, {Key::M, "m"}, {Key::S, "s"}, {Key::A, "a"}, {Key::D, "d"}, {Key::Shift, "shift"},
    {Key::W, "w"}};

// The position in the table is the enum's value, so the order must follow PadButton exactly. The
// static_assert below catches a wrong count but not a swapped pair.
const char* const kPadButtonNames[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                       "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
const char* const kPadAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(kPadButtonNames) == kPadButtons && std::size(kPadAxisNames) == kPadAxes);

std::string Lower(const std::string& n) {
  std::string lower;
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes; hence the cast to unsigned char.
  for (char c : n) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The index of the matching name becomes the enum value. out is left untouched when nothing
// matches, so check the result before using it.
template <class Enum, size_t N>
bool FromName(const char* const (&names)[N], const std::string& name, Enum& out) {
  const std::string lower = Lower(name);
  for (size_t i = 0; i < N; ++i)
    if (lower == names[i]) {
      out = static_cast<Enum>(i);
      return true;
    }
  return false;
}
}  // namespace

std::string Input::PadButtonName(PadButton b) {
  return b < PadButton::Count ? kPadButtonNames[static_cast<size_t>(b)] : "unknown";
}
bool Input::PadButtonFromName(const std::string& name, PadButton& out) { return FromName(kPadButtonNames, name, out); }
std::string Input::PadAxisName(PadAxis a) { return a < PadAxis::Count ? kPadAxisNames[static_cast<size_t>(a)] : "unknown"; }
bool Input::PadAxisFromName(const std::string& name, PadAxis& out) { return FromName(kPadAxisNames, name, out); }

std::string Input::KeyName(Key k) {
  for (auto& [key, name] : kKeyNames)
    if (key == k) return name;
  return "unknown";
}
Key Input::KeyFromName(const std::string& n) {
  const std::string lower = Lower(n);
  for (auto& [key, name] : kKeyNames)
    if (lower == name) return key;
  // Unrecognised names, and "unknown" itself, end up here.
  return Key::Unknown;
}

}  // namespace eng
