#pragma once
// The authored UI: the dialog, the HUD with its pause, win and game-over panels, and the
// small widget builders they share. Widget objects carry the names scripts click by
// ("PositiveBtn", "PauseBtn", "ResumeBtn", ...).
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class BubbleShooterBase;
class GameUI;
class PauseUI;
class GameWinUI;
class GameOverUI;
class NewBestBanner;

// The dialog: its own canvas above every other, a dimmed backdrop that takes the pointer, the
// panel with heading, message, "PositiveBtn", "NegativeBtn" and "CloseBtn", and the clips
// "PopupShow" and "PopupHide" on an animator that runs in real time.
eng::Template PopupTemplate();
// The service object that every scene with dialogs carries.
eng::Template PopupManagerTemplate();

// The "READY?" banner the level catalogue pops up over a play scene while the board holds
// still; it runs in real time.
eng::Template ReadyFXTemplate();

// Which win and game-over panels the HUD carries.
enum class HudMode { Puzzle, Survival };

struct GameHud {
  eng::Ref<GameUI> gameUI;
  eng::Ref<PauseUI> pauseUI;
  eng::Ref<GameWinUI> gameWinUI;    // a GameWinUILevel or GameWinUISurvival
  eng::Ref<GameOverUI> gameOverUI;  // a GameOverUILevel or GameOverUISurvival
  eng::Ref<NewBestBanner> newBestBanner;
};

// Builds the HUD canvas in the current scene with every scene value set, and links it with
// the board (the HUD's bubbleShooterBase: it listens to the board). The panels and the HUD
// are handed to the mode, which puts the panels into the HUD's slots at the end of a game.
GameHud BuildGameHud(BubbleShooterBase* board, HudMode mode);
// The pause panel ("PAUSED": RESUME, RESTART, HOME) and the round pause button at the top
// right ("PauseBtn"), on a HUD canvas: for a scene with a HUD of its own (versus).
PauseUI* BuildPausePanel(eng::GameObject* canvas);
eng::Button* BuildPauseButton(eng::GameObject* canvas);

namespace uiwidgets {
// Palette shared by the screens.
eng::Color InkColor();      // dark navy text on the light panels
eng::Color LabelColor();    // white button labels
eng::GameObject* Image(const std::string& name, eng::GameObject* parent, const std::string& sprite,
                       float border, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
eng::UIText* Text(const std::string& name, eng::GameObject* parent, const std::string& text, float fontSize,
                  eng::Color color, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, bool bold = true);
// A nine-sliced button with a centred label (the label is the child "Label").
eng::Button* LabelButton(const std::string& name, eng::GameObject* parent, const std::string& sprite,
                         const std::string& label, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// A button with a white icon on its face (child "Icon"), with an optional label beside it.
eng::Button* IconButton(const std::string& name, eng::GameObject* parent, const std::string& sprite,
                        const std::string& icon, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                        const std::string& label = {});
// A full-screen backdrop that dims the game and takes the pointer.
eng::UIImage* Dim(eng::GameObject* parent, float alpha);
}  // namespace uiwidgets

}  // namespace bubble
