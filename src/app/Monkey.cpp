/*
 * Drives the game with seeded random input and checks its state between frames. Before a frame,
 * Act picks at most one gesture and queues it, with its later moves and releases booked for coming
 * frames; busyUntil_ then holds back the next gesture. Shoot and ClickWidget can decline, and Act
 * falls back on another action. Check runs after a frame and times how long a live game stays
 * unable to shoot. Each gesture leaves a note, which Recent and Summary turn into text.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "content/DumpSections.h"
#include "launcher/LauncherScriptCommands.h"
#include "launcher/PlayerController.h"
#include "platform/input/InputQueue.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UITree.h"

namespace bubble {
using namespace eng;

namespace {
// Reference screen pixels, as scripts use them.
constexpr float kWidth = 1080, kHeight = 1920;
constexpr int kFinger = 0;

// The play scenes twice: that is where the rules are.
const char* const kScenes[] = {"MainMenu", "LevelSelection", "LevelBased", "Survival", "LevelEditor", "Board", "Demo",
                               "LevelBased", "Survival"};
const Key kKeys[] = {Key::Escape, Key::Space, Key::Enter, Key::Backspace, Key::Delete, Key::Tab, Key::Left,
                     Key::Right, Key::Up, Key::Down, Key::Home, Key::End, Key::F3, Key::P, Key::R, Key::M,
                     Key::S, Key::A, Key::D, Key::Shift};
}  // namespace

// All choices draw from this one generator, so adding, removing or reordering a draw changes
// everything that follows it under the same seed.
Monkey::Monkey(InputQueue& input, uint64_t seed) : input_(input), rng_(seed) {}

void Monkey::Act(Engine& engine) {
  const long now = engine.frameCount;
  // Noted before the busy test, so a scene passed through while a gesture is still running also
  // reaches the summary.
  scenes_.insert(engine.currentSceneName());
  if (now < busyUntil_) return;
  // Now and then somewhere else entirely, as a deep link or a crash-and-restart would.
  if (now > 0 && now % 1200 == 0 && Pick(2) == 0) return ChangeScene(engine);
  if (Pick(6) != 0) return;  // a breath between gestures
  // In a game the monkey mostly plays it.
  if (Pick(3) == 0 && Shoot(now)) return;
  // Of twenty picks, 0 to 5 drag, 6 to 10 click a widget, 11 to 13 shoot, 14 and 15 press a key
  // and 16 types. The last three, and a widget click or shot that was declined, end in the mouse
  // code below.
  switch (Pick(20)) {
    case 0: case 1: case 2: case 3: case 4: case 5: return Drag(engine, now);
    case 6: case 7: case 8: case 9: case 10: if (ClickWidget(engine, now)) return; break;
    case 11: case 12: case 13: if (Shoot(now)) return; break;
    case 14: case 15: return PressKey(now);
    case 16: return Type(now);
    default: break;
  }
  // A mouse click or a wheel turn anywhere, right button sometimes (the editor's eraser).
  InputEvent ev;
  // Braces evaluate left to right, so x is drawn before y; as two function arguments the order
  // would be left to the compiler and a seed could play differently.
  ev.pos = {Uniform(0, kWidth), Uniform(0, kHeight)};
  if (Pick(4) == 0) {
    ev.type = InputEvent::Type::MouseWheel;
    ev.wheel = Uniform(-3, 3);
    input_.Inject(ev);
    Note(now, "wheel");
    return;
  }
  ev.id = Pick(3) == 0 ? 1 : 0;
  ev.type = InputEvent::Type::MouseMove;
  input_.Inject(ev);
  ev.type = InputEvent::Type::MouseDown;
  input_.Inject(ev);
  ev.type = InputEvent::Type::MouseUp;
  // The release comes one to four frames later, inside the six busy frames, so no new gesture
  // starts with the button still down.
  input_.InjectAt(now + 1 + Pick(4), ev);
  busyUntil_ = now + 6;
  Note(now, "mouse click");
}

void Monkey::Note(long frame, const char* what, const std::string& detail) {
  // Counted under the kind alone; the detail goes only into the recent lines, so clicks on
  // different widgets add up to one number.
  ++actions_[what];
  recent_.push_back(std::to_string(frame) + " " + what + (detail.empty() ? "" : " " + detail));
  if (recent_.size() > 12) recent_.pop_front();
}

std::string Monkey::Recent() const {
  std::string s;
  for (const auto& r : recent_) s += "\n  " + r;
  return s;
}

void Monkey::Drag(Engine&, long now) {
  InputEvent ev;
  ev.id = kFinger;
  ev.type = InputEvent::Type::TouchDown;
  ev.pos = {Uniform(0, kWidth), Uniform(0, kHeight)};
  input_.Inject(ev);
  // Zero to 29 moves. With 3 at frame 100, the moves land at 101 to 103, the release at 104, and
  // the next gesture can start at 106. With 0 it is a plain tap.
  int steps = Pick(30);
  for (int s = 1; s <= steps; ++s) {
    ev.type = InputEvent::Type::TouchMove;
    // Each move starts from the previous position, and may stray up to 50 pixels off the screen so
    // that touches leaving the edge are tried too.
    ev.pos = {std::clamp(ev.pos.x + Uniform(-120, 120), -50.0f, kWidth + 50),
              std::clamp(ev.pos.y + Uniform(-120, 120), -50.0f, kHeight + 50)};
    input_.InjectAt(now + s, ev);
  }
  ev.type = Pick(20) == 0 ? InputEvent::Type::TouchCancel : InputEvent::Type::TouchUp;
  input_.InjectAt(now + steps + 1, ev);
  busyUntil_ = now + steps + 3;
  Note(now, "drag");
}

bool Monkey::ClickWidget(Engine& engine, long now) {
  std::vector<std::string> names;
  ui::Walk([&](const UIVisit& v) {
    if (v.interactable && v.blocksRaycasts && v.graphic->raycastTarget && !v.graphic->gameObject()->name.empty())
      names.push_back(v.graphic->gameObject()->name);
  });
  if (names.empty()) return false;
  // A name carried by two widgets is in the list twice, so it is twice as likely to be picked; the
  // position is then looked up by name alone.
  std::string name = names[static_cast<size_t>(Pick(static_cast<int>(names.size())))];
  Vec2 centre;
  if (!ui::LocateByName(name, centre)) return false;
  InputEvent ev;
  ev.pos = centre;
  ev.type = InputEvent::Type::MouseMove;
  input_.Inject(ev);
  ev.type = InputEvent::Type::MouseDown;
  input_.Inject(ev);
  ev.type = InputEvent::Type::MouseUp;
  input_.InjectAt(now + 1, ev);
  busyUntil_ = now + 4;
  Note(now, "widget click", name);
  (void)engine;
  return true;
}

void Monkey::PressKey(long now) {
  InputEvent ev;
  ev.key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
  ev.type = InputEvent::Type::KeyDown;
  input_.Inject(ev);
  ev.type = InputEvent::Type::KeyUp;
  // The key can stay down for up to ten frames while the monkey is busy for only three, so a shot
  // or drag may happen with a key held.
  input_.InjectAt(now + 1 + Pick(10), ev);
  busyUntil_ = now + 3;
  Note(now, "key", std::to_string(static_cast<int>(ev.key)));
}

bool Monkey::Shoot(long now) {
  const PlayerController* launcher = Engine::Get().FindObjectOfType<PlayerController>();
  if (!launcher) return false;
  Vec2 p;
  std::string error;
  // Nothing has been injected yet, so returning false here lets Act use the frame for something
  // else.
  if (!ShootTapPoint(std::to_string(Uniform(-85, 85)), launcher->transform().position(), p, error)) return false;
  InputEvent ev;
  ev.id = kFinger;
  ev.pos = p;
  ev.type = InputEvent::Type::TouchDown;
  input_.Inject(ev);
  ev.type = InputEvent::Type::TouchUp;
  input_.InjectAt(now + 1, ev);
  busyUntil_ = now + 3;
  Note(now, "shot");
  return true;
}

void Monkey::Type(long now) {
  static const char* const kTexts[] = {"1", "12", "0", "-3", "999999999999", "abc", " ", "4x", "7"};
  InputEvent ev;
  ev.type = InputEvent::Type::Text;
  ev.text = kTexts[Pick(static_cast<int>(std::size(kTexts)))];
  input_.Inject(ev);
  busyUntil_ = now + 2;
  Note(now, "text", ev.text);
}

void Monkey::ChangeScene(Engine& engine) {
  const char* name = kScenes[Pick(static_cast<int>(std::size(kScenes)))];
  // An unregistered scene costs only this frame: nothing is noted and the monkey does not become
  // busy.
  if (!engine.HasScene(name)) return;
  engine.LoadScene(name);
  busyUntil_ = engine.frameCount + 30;
  Note(engine.frameCount, "scene change", name);
}

bool Monkey::Check(Engine& engine, std::string& fault) {
  const long now = engine.frameCount;
  // A scene loaded at the end of this frame has not run yet: its panels hide themselves on
  // their first frame. Its rules are checked from the next check on.
  if (engine.currentSceneId() != sceneId_) {
    // The wait to shoot starts afresh too, or time spent stuck in the old scene would count
    // against the new one.
    sceneId_ = engine.currentSceneId();
    cannotShootSince_ = -1;
    return true;
  }
  std::vector<std::string> panels = ShownPanelNames();
  // The one stacking the menus have by design: the settings panel opens above the modes.
  // The settings' EXPORT and IMPORT answer in a dialog above the settings panel.
  auto has = [&panels](const char* name) { return std::count(panels.begin(), panels.end(), name) == 1; };
  // Each name must occur exactly once, so two settings panels on top of each other are still a
  // fault.
  bool designedStack = panels.size() == 2 && has("SettingsPanel") && (has("ModeSelectionPanel") || has("Popup"));
  if (panels.size() > 1 && !designedStack) {
    fault = std::to_string(panels.size()) + " panels or popups in front at once:";
    for (const auto& p : panels) fault += " " + p;
    return false;
  }
  bool anyLiveGame = false;
  for (BubbleShooterBase* b : engine.FindObjectsOfType<BubbleShooterBase>()) {
    for (int32_t i = 0; i < b->numberOfRows; ++i)
      for (int32_t j = 0; j < b->numberOfColumns; ++j) {
        // With six sprites, types -1 to 5 pass and 6 is a fault. A null cell passes.
        const Bubble* c = b->GetBubbleAt(i, j);
        // -1 is an empty cell: the editor keeps a placeholder there.
        if (c && (c->BubbleType() < -1 || c->BubbleType() >= static_cast<int32_t>(b->bubbleSprites.size()))) {
          fault = "cell (" + std::to_string(i) + ", " + std::to_string(j) + ") holds the unknown type " +
                  std::to_string(c->BubbleType());
          return false;
        }
      }
    // The grid keeps the rows it was set up with; a move down takes the bottom one out of
    // play (numberOfRows shrinks) until the next level restores it.
    const size_t gridRows = b->Bubbles().size();
    // A board set up with 10 rows may hold 10 with 9 in play, but not 11. Negative values are
    // dealt with before the casts, since as size_t they would become huge and defeat the
    // comparison.
    if (gridRows > static_cast<size_t>(std::max(0, b->initialRows)) || b->numberOfRows < 0 ||
        static_cast<size_t>(b->numberOfRows) > gridRows) {
      fault = "the grid has " + std::to_string(gridRows) + " rows for " + std::to_string(b->numberOfRows) +
              " in play; the board was set up with " + std::to_string(b->initialRows);
      return false;
    }
    if (static_cast<size_t>(b->numberOfRows) < gridRows) movedDownSeen_ = true;
    for (const auto& row : b->Bubbles())
      if (row.size() > static_cast<size_t>(b->numberOfColumns)) {
        fault = "a grid row has " + std::to_string(row.size()) + " cells, more than the board's columns";
        return false;
      }
    if (b->Score() < 0 || b->TotalMovesCount() < 0 || b->UnsuccessfulMovesCount() < 0) {
      fault = "score " + std::to_string(b->Score()) + ", moves " + std::to_string(b->TotalMovesCount()) +
              ", misses " + std::to_string(b->UnsuccessfulMovesCount()) + ": none may be negative";
      return false;
    }
    bool live = !b->editMode && !b->IsGameOver() && !b->IsGamePaused() && panels.empty() &&
                engine.FindObjectOfType<PlayerController>() != nullptr;
    // Set only when a live board cannot shoot; one such board is enough to keep the clock below
    // running.
    if (live && !b->CanShootBubble()) anyLiveGame = true;
  }
  if (!anyLiveGame) {
    cannotShootSince_ = -1;
    return true;
  }
  // The wait counts from the first check that saw it. Checked every 30 frames and first seen at
  // 300, it is exactly 720 at 1020 and passes; at 1050 it is 750 and a fault.
  if (cannotShootSince_ < 0) cannotShootSince_ = now;
  longestWait_ = std::max(longestWait_, now - cannotShootSince_);
  if (now - cannotShootSince_ > kLongestReloadFrames) {
    fault = "the game has not been able to shoot for " + std::to_string(now - cannotShootSince_) +
            " frames, yet it is not over, not paused and shows no panel";
    return false;
  }
  return true;
}

std::string Monkey::Summary() const {
  std::string s;
  for (const auto& [what, n] : actions_) s += (s.empty() ? "" : ", ") + std::to_string(n) + " " + what;
  s += "; scenes:";
  for (const auto& name : scenes_) s += " " + name;
  s += "; longest wait to shoot: " + std::to_string(longestWait_) + " frames";
  if (movedDownSeen_) s += "; checked a board that had moved down";
  return s;
}

}  // namespace bubble
