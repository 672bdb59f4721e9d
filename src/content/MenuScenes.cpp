/*
 * Builds the main menu and level selection scenes in code, with the templates for the loading
 * overlay and the level buttons. Small helpers make rects, pictures, labels and buttons; the panel
 * and scene builders assemble them, put a controller component on an object above them and hand it
 * the sprites, clips and children it works with. Clicks go from a button's listener to that
 * controller. Animation clips find their targets by object name, so renaming a child means
 * changing the clip paths too. Both scenes set up the loader and the dialog service before their
 * own canvas.
 */
#include "content/MenuScenes.h"
#include "content/UiTemplates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "content/Loader.h"
#include "content/ServiceTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIRect.h"
#include "services/Haptics.h"
#include "services/LoadingManager.h"
#include "services/PopupManager.h"
#include "ui/FPSDisplay.h"
#include "ui/LevelItem.h"
#include "ui/LevelSelectionUI.h"
#include "ui/MainMenu.h"
#include "ui/ModeSelectionUI.h"
#include "ui/SettingsUI.h"
#include "versus/VersusSetup.h"

namespace bubble {
using namespace eng;

namespace {

using Interp = AnimationCurve::Interp;

const Color kInk = Color::FromBytes(74, 38, 120);       // panel titles
const Color kShadow = Color::FromBytes(40, 12, 70, 110);  // under the white button labels

// The border is the same on all four sides and marks the corners that nine-slicing keeps
// unstretched; 0 leaves a plain picture. The pivot is the picture's middle.
SpritePtr Sprite(const std::string& name, float border = 0) {
  return LoadSprite("sprites/" + name, 100, {0.5f, 0.5f}, {border, border, border, border});
}

// The anchor is a fraction of the parent, and the same point of the new rect is placed there.
// Offsets run right and down: {0.5f, 0} with {0, 130} hangs the rect from the parent's top centre,
// 130 pixels lower, and a negative y moves it up.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Place(anchor, pos, size);
  return o;
}

GameObject* FullScreen(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Stretch();
  return o;
}

// Returned so that callers can clear raycastTarget on pictures that must let the pointer through.
UIImage* Image(GameObject* o, SpritePtr sprite, Color color = Color::White()) {
  auto* img = o->AddComponent<UIImage>();
  img->sprite = std::move(sprite);
  img->color = color;
  return img;
}

// The text fills its parent, so the parent's rect decides where it is centred. The offset enters
// with opposite signs on opposite sides, which moves the rect without resizing it: {0, 5} gives
// insets of 5 at the top and -5 at the bottom, five pixels lower. With wrapping off, a long text
// stays on one line and can run past the parent's sides.
UIText* Text(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
             Vec2 offset = {0, 0}) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Stretch(offset.x, offset.y, -offset.x, -offset.y);
  auto* t = o->AddComponent<UIText>();
  t->text = text;
  t->fontSize = size;
  t->bold = true;
  t->color = color;
  t->alignment = TextAlign::Center;
  t->verticalAlignment = TextVAlign::Middle;
  t->wrap = false;
  return t;
}

// A white label with a soft drop shadow, centred a little above the middle of a candy button
// (the button's darker lip takes its bottom 14 texels).
void ButtonLabel(GameObject* parent, const std::string& text, float size, float left = 0) {
  GameObject* box = GameObject::Create("LabelBox", parent);
  box->AddComponent<UIRect>()->Stretch(left, 0, 0, 8);
  // The shadow is created first so that the white label is drawn over it.
  Text(box, "Shadow", text, size, kShadow, {0, 5});
  Text(box, "Label", text, size, Color::White());
}

UIImage* Icon(GameObject* parent, const std::string& icon, Vec2 anchor, Vec2 pos, float size) {
  UIImage* img = Image(Node("Icon", parent, anchor, pos, {size, size}), Sprite(icon));
  // The icon lies on the button's face; with its own raycast off, a press on the picture lands on
  // the face behind it.
  img->raycastTarget = false;
  img->preserveAspect = true;
  return img;
}

// The glossy candy button: a nine-sliced face, an optional icon on its left and a bold label.
Button* CandyButton(const std::string& name, GameObject* parent, const std::string& face, const std::string& icon,
                    const std::string& label, Vec2 anchor, Vec2 pos, Vec2 size, float labelSize = 70) {
  GameObject* o = Node(name, parent, anchor, pos, size);
  Image(o, Sprite(face, 56));
  auto* b = o->AddComponent<Button>();
  // Icon and margin scale with the button's height. A button 200 high gets an icon of 112 pixels
  // set 60 from the left edge, and its label box starts at 112 + 30 = 142. Without an icon the box
  // takes the full width.
  const float iconSize = size.y * 0.56f;
  const float iconLeft = size.y * 0.3f;
  if (!icon.empty()) Icon(o, icon, {0, 0.5f}, {iconLeft, -6}, iconSize);
  // The label centres in the room right of the icon, balanced by the same margin on the right.
  if (!label.empty()) ButtonLabel(o, label, labelSize, icon.empty() ? 0 : iconSize + iconLeft * 0.5f);
  return b;
}

// A square icon-only button (close, back).
Button* IconButton(const std::string& name, GameObject* parent, const std::string& face, const std::string& icon,
                   Vec2 anchor, Vec2 pos, float size) {
  GameObject* o = Node(name, parent, anchor, pos, {size, size});
  Image(o, Sprite(face, 56));
  auto* b = o->AddComponent<Button>();
  Icon(o, icon, {0.5f, 0.5f}, {0, -5}, size * 0.55f);
  return b;
}

GameObject* MakeCanvas(const std::string& name, int order = 0) {
  GameObject* c = GameObject::Create(name);
  c->AddComponent<Canvas>()->sortingOrder = order;
  return c;
}

// Call this before adding anything else to the canvas: later siblings draw over earlier ones, and
// the picture covers the whole screen.
void Background(GameObject* canvas) { Image(FullScreen("Background", canvas), Sprite("background_menu"))->raycastTarget = false; }

void AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
}

// The panels' clips: the window drops in from above with a little overshoot over a dimming
// screen, and slides back up to leave. The hide clip's end closes the panel.
// `restY` is where the window stands while shown (up from the screen's middle).
std::shared_ptr<AnimationClip> PanelShowClip(const std::string& name, float restY) {
  auto c = std::make_shared<AnimationClip>(name);
  // Curve heights count upwards, opposite to the offsets given to Node. The window falls from
  // 1500, dips 36 below its resting place at 0.32 s and settles at 0.42 s, with the scale peaking
  // at the same moment as the dip.
  c->AddCurve("UI/Window", AnimProp::PositionY, {{0, 1500}, {0.32f, restY - 36}, {0.42f, restY}}, Interp::Smooth);
  c->AddScaleCurve("UI/Window", {{0, 0.85f}, {0.32f, 1.03f}, {0.42f, 1}}, Interp::Smooth);
  c->AddCurve("UI/Dim", AnimProp::ColorA, {{0, 0}, {0.3f, 0.62f}});
  c->AddEvent(0, "PlaySwooshSound");
  return c;
}

std::shared_ptr<AnimationClip> PanelHideClip(const std::string& name, float restY) {
  auto c = std::make_shared<AnimationClip>(name);
  // The first keys equal the last keys of the show clip, restY and a dim of 0.62, so a fully shown
  // panel leaves without a jump. The end event shares its time with the last keys; an earlier one
  // would close the panel while the window is still on the screen.
  c->AddCurve("UI/Window", AnimProp::PositionY, {{0, restY}, {0.1f, restY - 40}, {0.34f, 1500}}, Interp::Smooth);
  c->AddCurve("UI/Dim", AnimProp::ColorA, {{0, 0.62f}, {0.34f, 0}});
  c->AddEvent(0, "PlaySwooshSound");
  c->AddEvent(0.34f, "HideAnim_OnEnded");
  return c;
}

// A panel object: the component's object carries the animator; `ui` holds a dimming blocker
// and the window. Returns the window. The menu's buttons run from 750 to 1620 pixels down the
// screen: a window reaching from above the first to below the last covers them whole, where
// one ending halfway down a button lets it peek out under the window's edge.
constexpr float kMenuButtonsBottom = 1620;
GameObject* PanelShell(GameObject* canvas, const std::string& name, const std::string& title, Vec2 windowSize,
                       GameObject*& uiOut, Animator*& animOut, const std::string& clipPrefix) {
  GameObject* panel = FullScreen(name, canvas);
  GameObject* ui = FullScreen("UI", panel);
  // Made before the window so that it lies behind it, and left as a raycast target so that presses
  // beside the window do not reach the menu. Its alpha is the 0.62 that the show clip ends on.
  Image(FullScreen("Dim", ui), Sprite("white"), Color(0.05f, 0.0f, 0.12f, 0.62f));
  // Puts the window's lower edge 20 pixels below the last button, at 1640 from the top of a 1920
  // screen, whatever its height. A window 1420 high has its middle at 1640 - 710 = 930, so restY
  // is 30 and its upper edge is at 220. A negative restY means the window stands below the
  // screen's middle. The node takes it negated because its offsets run down.
  const float restY = 960 - (kMenuButtonsBottom + 20 - windowSize.y * 0.5f);
  GameObject* window = Node("Window", ui, {0.5f, 0.5f}, {0, -restY}, windowSize);
  Image(window, Sprite("panel", 64));
  // A candy ribbon carries the title across the window's top edge.
  GameObject* ribbon = Node("Ribbon", window, {0.5f, 0}, {0, -70}, {windowSize.x * 0.78f, 150});
  Image(ribbon, Sprite("button_purple", 56))->raycastTarget = false;
  ButtonLabel(ribbon, title, 74);
  auto* anim = panel->AddComponent<Animator>();
  // The panel builders read these clips back by index, show at 0 and hide at 1, so the order must
  // stay.
  anim->AddState(PanelShowClip(clipPrefix + "Show", restY));
  anim->AddState(PanelHideClip(clipPrefix + "Hide", restY));
  uiOut = ui;
  animOut = anim;
  return window;
}

SettingsUI* BuildSettingsPanel(GameObject* canvas) {
  GameObject* ui = nullptr;
  Animator* anim = nullptr;
  // A device that can vibrate gets a third switch, and the window grows to hold it.
  const bool vibration = haptics::Offered();
  // One caption and switch take 250 pixels (captions at 565, 815 and 1065), so the third switch
  // adds 250 to the window's height. The progress row below moves down by the same amount, and the
  // two figures have to change together.
  GameObject* window =
      PanelShell(canvas, "SettingsPanel", "SETTINGS", {860, vibration ? 1560.0f : 1310.0f}, ui, anim, "Settings");
  // Climbs from the window to "UI" and on to the panel, so that the component sits beside the
  // animator. A new level between them in PanelShell would break this walk.
  auto* s = window->transform().parent()->parent()->gameObject()->AddComponent<SettingsUI>();
  s->ui = ui;
  s->showClip = anim->layer(0).states[0].clip;
  s->hideClip = anim->layer(0).states[1].clip;
  s->soundOnSprite = Sprite("icon_sound_on");
  s->soundOffSprite = Sprite("icon_sound_off");

  GameObject* soundBtn = Node("SoundBtn", window, {0.5f, 0}, {0, 130}, {260, 260});
  Image(soundBtn, Sprite("button_blue", 56));
  auto* sb = soundBtn->AddComponent<Button>();
  // The icon, and the ON and OFF faces below, are starting looks. The component holds both sprites
  // of each pair and the objects they belong to, so that it can change them.
  s->soundBtnImg = Icon(soundBtn, "icon_sound_on", {0.5f, 0.5f}, {0, -8}, 170);
  // The listeners capture the bare component pointer. That holds because the buttons are
  // descendants of the component's own object and go away with it.
  sb->onClick.AddListener([s] { s->SoundBtn_OnClick(); });
  Text(Node("SoundCaption", window, {0.5f, 0}, {0, 405}, {700, 70}), "Text", "MUSIC & SOUND", 50, kInk);

  // The two switches, a caption above each.
  s->switchOnSprite = Sprite("button_green", 56);
  s->switchOffSprite = Sprite("button_grey", 56);
  Text(Node("PreviewCaption", window, {0.5f, 0}, {0, 565}, {760, 70}), "Text", "LANDING PREVIEW", 50, kInk);
  Button* preview = CandyButton("PreviewBtn", window, "button_green", "", "ON", {0.5f, 0}, {0, 640}, {260, 130}, 60);
  preview->onClick.AddListener([s] { s->PreviewBtn_OnClick(); });
  s->previewBtn = preview->gameObject();
  Text(Node("MotionCaption", window, {0.5f, 0}, {0, 815}, {760, 70}), "Text", "REDUCED MOTION", 50, kInk);
  Button* motion = CandyButton("MotionBtn", window, "button_grey", "", "OFF", {0.5f, 0}, {0, 890}, {260, 130}, 60);
  motion->onClick.AddListener([s] { s->MotionBtn_OnClick(); });
  s->motionBtn = motion->gameObject();
  if (vibration) {
    Text(Node("VibrationCaption", window, {0.5f, 0}, {0, 1065}, {760, 70}), "Text", "VIBRATION", 50, kInk);
    Button* buzz = CandyButton("VibrationBtn", window, "button_green", "", "ON", {0.5f, 0}, {0, 1140}, {260, 130}, 60);
    buzz->onClick.AddListener([s] { s->VibrationBtn_OnClick(); });
    // On a device without vibration this reference is never set here, so code that uses it must
    // allow for an empty one.
    s->vibrationBtn = buzz->gameObject();
  }
  // Moving the progress to another device: a file in the data folder.
  const float transferY = vibration ? 1320.0f : 1070.0f;
  Text(Node("TransferCaption", window, {0.5f, 0}, {0, transferY}, {760, 70}), "Text", "PROGRESS FILE", 50, kInk);
  // The two buttons are 330 wide with their middles 175 either side of the centre, which leaves a
  // gap of 20 pixels between them.
  Button* exportBtn = CandyButton("ExportBtn", window, "button_blue", "", "EXPORT", {0.5f, 0}, {-175, transferY + 75},
                                  {330, 130}, 56);
  exportBtn->onClick.AddListener([s] { s->ExportBtn_OnClick(); });
  Button* importBtn = CandyButton("ImportBtn", window, "button_orange", "", "IMPORT", {0.5f, 0}, {175, transferY + 75},
                                  {330, 130}, 56);
  importBtn->onClick.AddListener([s] { s->ImportBtn_OnClick(); });

  // Hangs 36 pixels outside the window's top right corner.
  Button* close = IconButton("CloseBtn", window, "button_red", "icon_close", {1, 0}, {36, -36}, 150);
  close->onClick.AddListener([s] { s->CloseBtn_OnClick(); });
  return s;
}

ModeSelectionUI* BuildModePanel(GameObject* canvas) {
  GameObject* ui = nullptr;
  Animator* anim = nullptr;
  GameObject* window = PanelShell(canvas, "ModeSelectionPanel", "GAME MODE", {880, 1420}, ui, anim, "Modes");
  auto* m = window->transform().parent()->parent()->gameObject()->AddComponent<ModeSelectionUI>();
  m->ui = ui;
  m->showClip = anim->layer(0).states[0].clip;
  m->hideClip = anim->layer(0).states[1].clip;

  // Four modes down the panel, each a button with a line under it.
  const Vec2 modeSize{640, 170};
  // Offsets count from the window's middle. The first three modes are 236 pixels apart and each
  // caption is 118 below its button, so a mode's button and caption have to move together. The
  // larger step from versus at -48 to daily at 340 leaves room for the row of opponents.
  Button* puzzle = CandyButton("PuzzleBtn", window, "button_green", "icon_puzzle", "PUZZLE", {0.5f, 0.5f},
                               {0, -520}, modeSize);
  puzzle->onClick.AddListener([m] { m->PuzzleBtn_OnClick(); });
  Text(Node("PuzzleCaption", window, {0.5f, 0.5f}, {0, -402}, {700, 56}), "Text", "Clear the levels one by one", 40, kInk);
  Button* survival = CandyButton("SurvivalBtn", window, "button_orange", "icon_survival", "SURVIVAL", {0.5f, 0.5f},
                                 {0, -284}, modeSize);
  survival->onClick.AddListener([m] { m->SurvivalBtn_OnClick(); });
  Text(Node("SurvivalCaption", window, {0.5f, 0.5f}, {0, -166}, {700, 56}), "Text", "Hold out as long as you can", 40, kInk);
  Button* versus = CandyButton("VersusBtn", window, "button_purple", "icon_trophy", "VERSUS", {0.5f, 0.5f}, {0, -48},
                               modeSize);
  versus->onClick.AddListener([m] { m->VersusBtn_OnClick(); });
  Text(Node("VersusCaption", window, {0.5f, 0.5f}, {0, 70}, {700, 56}), "Text", "Two boards at once, best of three", 40,
       kInk);
  // Who the match is against: the computer at three strengths, or a second player here.
  const struct {
    const char* name;
    const char* label;
    VersusSeat seat;
  } opponents[] = {{"EasyBtn", "EASY", VersusSeat::CpuEasy},
                   {"NormalBtn", "NORMAL", VersusSeat::CpuNormal},
                   {"HardBtn", "HARD", VersusSeat::CpuHard},
                   {"TwoPlayerBtn", "2 PLAYERS", VersusSeat::Player2}};
  // The loop below writes into the component's array by table row, so a table of another length
  // must stop the build rather than index past the end.
  static_assert(std::size(opponents) == std::tuple_size_v<decltype(m->opponentBtns)>);
  // The setup callback outlives this function and its local table, so it carries its own copy of
  // the seats.
  std::array<VersusSeat, std::size(opponents)> seats{};
  for (size_t k = 0; k < std::size(opponents); ++k) {
    seats[k] = opponents[k].seat;
    // The middles fall at -300, -100, 100 and 300; at 190 wide the buttons stand 10 pixels apart.
    Button* b = CandyButton(opponents[k].name, window, "button_orange", "", opponents[k].label, {0.5f, 0.5f},
                            {-300 + 200 * static_cast<float>(k), 170}, {190, 110}, 32);
    // The row number is captured by value, so each button reports its own row after the loop has
    // moved on.
    b->onClick.AddListener([m, k] { m->OpponentBtn_OnClick(k); });
    m->opponentBtns[k] = b->gameObject();
    // Fades the faces of the opponents not chosen to 40 percent, starting from the choice the
    // component already holds. Row numbers here and in the callback below mean the same opponents,
    // so reordering the table changes what a stored number stands for.
    if (auto* face = b->GetComponent<UIImage>(); face && k != m->opponent) face->color = Color(1, 1, 1, 0.4f);
  }
  // A choice beyond the table falls back to row 1, the normal computer player. The seed is drawn
  // when the callback runs, not when the menu is built, so matches set up during one visit to the
  // menu draw their own seeds.
  m->setUpVersus = [seats](size_t choice) {
    VersusSetup setup;
    setup.left = VersusSeat::Player;
    setup.right = seats[choice < seats.size() ? choice : 1];
    setup.seed = Random::Next();
    SetVersusSetup(setup);
  };
  // The daily puzzle: its streak under the button, then the last seven days' stars, today last.
  Button* daily = CandyButton("DailyBtn", window, "button_blue", "icon_star", "DAILY", {0.5f, 0.5f}, {0, 340},
                              modeSize);
  daily->onClick.AddListener([m] { m->DailyBtn_OnClick(); });
  m->streakTxt = Text(Node("StreakBox", window, {0.5f, 0.5f}, {0, 458}, {700, 56}), "StreakTxt", "", 40, kInk);
  m->starFull = Sprite("star_full");
  m->starEmpty = Sprite("star_empty");
  GameObject* week = Node("LastDays", window, {0.5f, 0.5f}, {0, 560}, {770, 110});
  for (int d = 0; d < 7; ++d) {
    // Seven cells at a step of 110 run from -330 to 330 and fill the 770 wide row. The last cell,
    // day 6, is today's and gets the orange date.
    GameObject* cell = Node("Day" + std::to_string(d), week, {0.5f, 0.5f}, {110.0f * static_cast<float>(d - 3), 0}, {104, 110});
    m->dayLabels.emplace_back(Text(Node("DateBox", cell, {0.5f, 0}, {0, 0}, {104, 50}), "DayTxt", "", 34,
                                   d == 6 ? Color::FromBytes(200, 90, 30) : kInk));
    // The stars of all days go into one flat list, three to a day from left to right: star s of
    // day d is entry 3 * d + s, so day 2's last star is entry 8. Code that reads the list depends
    // on this order.
    for (int k = -1; k <= 1; ++k)
      m->dayStars.emplace_back(Icon(cell, "star_empty", {0.5f, 0}, {35.0f * static_cast<float>(k), 52}, 40));
  }

  Button* close = IconButton("CloseBtn", window, "button_red", "icon_close", {1, 0}, {36, -36}, 150);
  close->onClick.AddListener([m] { m->CloseBtn_OnClick(); });
  return m;
}

// The logo drops in and the buttons pop up one after the other; then the logo breathes. The
// whole entrance is over within 0.35 s: the menu is there to be used, not watched.
void AddMenuIntro(GameObject* menu, int buttonCount) {
  constexpr float kIntro = 0.35f, kPop = 0.21f;
  auto intro = std::make_shared<AnimationClip>("MenuIntro");
  intro->AddCurve("Logo", AnimProp::PositionY, {{0, 700}, {0.26f, -30}, {kIntro, 0}}, Interp::Smooth);
  // Spreads the starts so that the last pop still ends inside the intro. With four buttons the
  // room is 0.14 / 3, about 0.047 s, which is capped at 0.04: the last one starts at 0.12 s and
  // ends at 0.33 s. A sixth button would shrink the step to 0.028 s. A single button gets 0, which
  // also avoids dividing by zero.
  const float step = buttonCount > 1 ? std::min(0.04f, (kIntro - kPop) / static_cast<float>(buttonCount - 1)) : 0;
  for (int i = 0; i < buttonCount; ++i) {
    float t0 = step * static_cast<float>(i);
    // The first two keys hold the button at zero size until its turn; without the second it would
    // start growing at once. The number in the path is the name of the holder made in
    // BuildMainMenuScene.
    intro->AddScaleCurve("Buttons/" + std::to_string(i),
                         {{0, 0}, {t0, 0}, {t0 + kPop * 0.7f, 1.08f}, {t0 + kPop, 1}}, Interp::Smooth);
  }
  auto bob = std::make_shared<AnimationClip>("LogoBob");
  bob->AddScaleCurve("Logo", {{0, 1}, {1.4f, 1.035f}, {2.8f, 1}}, Interp::Smooth);
  bob->wrapLoop = true;
  auto* anim = menu->AddComponent<Animator>();
  anim->AddState(intro);
  anim->layer(0).defaultState = "MenuIntro";
  // The bob loops on a layer of its own beside the intro. The two do not fight over the logo,
  // because the intro drives its position and the bob its scale.
  int bobLayer = anim->AddLayer("Logo");
  anim->AddState(bob, bobLayer);
  anim->layer(bobLayer).defaultState = "LogoBob";
}

std::shared_ptr<AnimationClip> CoverClip(bool in) {
  auto c = std::make_shared<AnimationClip>(in ? "LoadingIn" : "LoadingOut");
  if (in) {
    // The cover starts inactive, so the clip has to switch it on with its first key for the fade
    // to be seen.
    c->AddCurve("Cover", AnimProp::Active, {{0, 1}});
    c->AddCurve("Cover", AnimProp::ColorA, {{0, 0}, {0.28f, 1}});
    c->AddScaleCurve("Cover/Logo", {{0, 0.6f}, {0.24f, 1.06f}, {0.3f, 1}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
  } else {
    c->AddCurve("Cover", AnimProp::ColorA, {{0, 1}, {0.3f, 0}});
    c->AddScaleCurve("Cover/Logo", {{0, 1}, {0.3f, 1.15f}}, Interp::Smooth);
    // Switched off only when the fade has reached zero at 0.3 s. Until then the cover still takes
    // the pointer, and afterwards it no longer stands in the way.
    c->AddCurve("Cover", AnimProp::Active, {{0, 1}, {0.3f, 0}});
  }
  return c;
}

}  // namespace

Template LoadingOverlayTemplate() {
  return {"LoadingManager", [](GameObject& root) {
            // Above every scene's canvases and dialogs.
            root.AddComponent<Canvas>()->sortingOrder = 30000;
            // Only this child is switched on and off. The root with the animator and the manager
            // stays active, since an animator on the cover itself could not bring it back. The
            // group's alpha fades background and logo together.
            GameObject* cover = FullScreen("Cover", &root);
            auto* group = cover->AddComponent<CanvasGroup>();
            group->alpha = 0;
            Image(FullScreen("Bg", cover), Sprite("background_menu"));  // catches the pointer while covering
            Image(Node("Logo", cover, {0.5f, 0.5f}, {0, -60}, {900, 300}), Sprite("title_logo"))->raycastTarget = false;
            cover->SetActive(false);
            auto* anim = root.AddComponent<Animator>();
            // Unscaled time keeps the cover moving while the game's time is stopped or slowed.
            anim->updateMode = Animator::UpdateMode::UnscaledTime;
            auto in = CoverClip(true);
            auto out = CoverClip(false);
            anim->AddState(in);
            anim->AddState(out);
            auto* lm = root.AddComponent<LoadingManager>();
            // The manager gets the same clip objects that the animator holds as states, so both
            // refer to the same pair.
            lm->loadingInClip = in;
            lm->loadingOutClip = out;
            lm->cover = group;
          }};
}

Template LevelItemTemplate() {
  return {"LevelItem", [](GameObject& root) {
            // The same size as the grid's cells in BuildLevelSelectionScene. The item starts with
            // the locked picture, no number and hidden stars.
            root.AddComponent<UIRect>()->sizeDelta = {200, 200};
            UIImage* bg = Image(&root, Sprite("level_locked"));
            bg->preserveAspect = true;
            auto* button = root.AddComponent<Button>();
            // The round face sits a little above the middle of the picture.
            GameObject* box = GameObject::Create("NumberBox", &root);
            box->AddComponent<UIRect>()->Stretch(0, 0, 0, 16);
            UIText* number = Text(box, "Number", "", 78, Color::White());
            auto* item = root.AddComponent<LevelItem>();
            item->bgImage = bg;
            item->levelNumberTxt = number;
            item->button = button;
            // The best stars along the bubble's lower rim, where a locked level shows its lock.
            item->starFull = Sprite("star_full");
            item->starEmpty = Sprite("star_empty");
            GameObject* row = Node("Stars", &root, {0.5f, 1}, {0, -2}, {180, 60});
            for (int k = -1; k <= 1; ++k) {
              // Created from left to right, so entry 0 is the left star. They are 58 wide at a
              // step of 58 and just touch.
              UIImage* star = Icon(row, "star_empty", {0.5f, 0.5f}, {58.0f * static_cast<float>(k), 0}, 58);
              star->gameObject()->SetActive(false);
              item->stars.emplace_back(star);
            }
          }};
}

void AddLoader() {
  auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
  // The loader's Awake reads these templates and logs an error when a service is missing and its
  // template is empty, so all of them must be set before it runs.
  loader->levelLoader = LevelLoaderTemplate();
  loader->audioManager = AudioManagerTemplate();
  loader->prefsManager = PrefsTemplate();
  loader->appStoreManager = AppStoreManagerTemplate();
  loader->bubbleShooterSettingsManager = SettingsManagerTemplate();
  loader->eventSystemPrefab = {"EventSystem", [](GameObject& root) { root.AddComponent<EventSystem>(); }};
}

void AddFPSDisplay() { GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>(); }

// The menus carry the dialog service too: the store's rating prompt comes up in the first
// scene, and a level that cannot be read is reported wherever the player is.
void AddPopupManager() {
  // A scene built while the dialog service already exists adds no second one.
  if (!PopupManager::Instance()) Instantiate(PopupManagerTemplate());
}

void BuildMainMenuScene() {
  AddLoader();
  AddPopupManager();
  Instantiate(LoadingOverlayTemplate());
  AddCamera();
  AddFPSDisplay();

  GameObject* canvas = MakeCanvas("MenuCanvas");
  Background(canvas);
  GameObject* menu = FullScreen("Menu", canvas);
  auto* mm = menu->AddComponent<MainMenu>();
  GameObject* logo = Node("Logo", menu, {0.5f, 0}, {0, 270}, {1040, 347});
  Image(logo, Sprite("title_logo"))->raycastTarget = false;

  // The column's top is at 960 + 200 - 450 = 710 on a 1920 screen. The first button therefore
  // starts at 750, and a fourth ends at 710 + 730 + 180 = 1620, which is kMenuButtonsBottom.
  // Moving or adding buttons means updating that constant, or the panels will no longer cover
  // them.
  GameObject* buttons = Node("Buttons", menu, {0.5f, 0.5f}, {0, 200}, {700, 900});
  int n = 0;
  // Each button sits in a holder named by its number, which is the name the intro's scale curves
  // look for. The button inside keeps a name of its own.
  auto slot = [&](const std::string& name, const std::string& face, const std::string& icon, const std::string& label,
                  float height) {
    GameObject* holder = Node(std::to_string(n), buttons, {0.5f, 0}, {0, 40 + 230.0f * static_cast<float>(n)}, {640, height});
    ++n;
    return CandyButton(name, holder, face, icon, label, {0.5f, 0.5f}, {0, 0}, {640, height});
  };
  Button* play = slot("PlayBtn", "button_green", "icon_play", "PLAY", 200);
  Button* modes = slot("ModesBtn", "button_orange", "icon_puzzle", "MODES", 180);
  Button* settings = slot("SettingsBtn", "button_blue", "icon_settings", "SETTINGS", 180);
  play->onClick.AddListener([mm] { mm->PlayBtn_OnClick(); });
  modes->onClick.AddListener([mm] { mm->ModesBtn_OnClick(); });
  settings->onClick.AddListener([mm] { mm->SettingsBtn_OnClick(); });
  // The fourth slot is the level editor's, offered once the game has that scene.
  if (Engine::Get().HasScene("LevelEditor")) {
    Button* editor = slot("EditorBtn", "button_purple", "icon_editor", "EDITOR", 180);
    editor->onClick.AddListener([mm] { mm->EditorBtn_OnClick(); });
  }
  // Comes after the last slot, because n must count the buttons really made: three, or four with
  // the editor.
  AddMenuIntro(menu, n);

  // The panels are added to the canvas after the menu, so they draw over its logo and buttons.
  mm->modeSelectionUI = BuildModePanel(canvas);
  mm->settingsUI = BuildSettingsPanel(canvas);
}

void BuildLevelSelectionScene() {
  AddLoader();
  AddPopupManager();
  Instantiate(LoadingOverlayTemplate());
  AddCamera();
  AddFPSDisplay();

  GameObject* canvas = MakeCanvas("LevelSelectionCanvas");
  Background(canvas);
  GameObject* screen = FullScreen("LevelSelection", canvas);
  auto* ls = screen->AddComponent<LevelSelectionUI>();

  GameObject* header = Node("Header", screen, {0.5f, 0}, {40, 92}, {660, 204});
  Image(header, Sprite("button_purple", 56))->raycastTarget = false;
  ButtonLabel(Node("Title", header, {0.5f, 0}, {0, 4}, {660, 132}), "SELECT LEVEL", 72);
  // The stars earned over every level, under the title.
  ls->totalStarsTxt = Text(Node("TotalStars", header, {0.5f, 0}, {0, 114}, {600, 64}), "TotalStarsTxt", "", 50,
                           Color::FromBytes(255, 214, 90));
  Button* back = IconButton("BackBtn", screen, "button_red", "icon_back", {0, 0}, {40, 100}, 150);
  back->onClick.AddListener([ls] { ls->BackBtn_OnClick(); });

  GameObject* frame = GameObject::Create("Frame", screen);
  frame->AddComponent<UIRect>()->Stretch(50, 310, 50, 110);
  Image(frame, Sprite("panel", 64));

  GameObject* view = GameObject::Create("Scroll", frame);
  view->AddComponent<UIRect>()->Stretch(20, 26, 20, 26);
  Image(view, Sprite("white"), Color(1, 1, 1, 0));  // catches drags between the buttons
  auto* scroll = view->AddComponent<ScrollRect>();

  GameObject* list = GameObject::Create("LevelsList", view);
  auto* listRect = list->AddComponent<UIRect>();
  // Spans the view's width and hangs from its top edge by a pivot at the top, so added height
  // extends the list downwards and the first row stays in place. The height starts at 0 because
  // the number of levels is not known here.
  listRect->anchorMin = {0, 0};
  listRect->anchorMax = {1, 0};
  listRect->pivot = {0.5f, 0};
  listRect->sizeDelta = {0, 0};
  auto* grid = list->AddComponent<GridLayoutGroup>();
  // Four columns fill the view exactly on a 1080 wide canvas: the frame and view insets leave 1080
  // - 100 - 40 = 940, and the grid needs 40 + 4 * 200 + 3 * 20 + 40 = 940. A wider cell or gap
  // would push the last column out.
  grid->constraintCount = 4;
  grid->cellSize = {200, 200};
  grid->spacing = {20, 26};
  grid->padding = RectPadding{40, 40, 24, 24};
  scroll->content = listRect;

  // Below the grid: the title of the level to play next.
  GameObject* footer = GameObject::Create("LevelNameBox", screen);
  // Fits in the strip of 110 pixels that the frame leaves free at the bottom: 12 + 90 = 102.
  footer->AddComponent<UIRect>()->Place({0.5f, 1}, {0, -12}, {900, 90});
  ls->levelNameTxt = Text(footer, "LevelNameTxt", "", 50, Color::White());

  ls->levelsScrollRect = scroll;
  ls->levelsList = list;
  // No level button is made here; the controller gets the template and the three backgrounds to
  // fill the list with.
  ls->levelItemPrefab = LevelItemTemplate();
  ls->lockedLvlBG = Sprite("level_locked");
  ls->unlockedLvlBG = Sprite("level_unlocked");
  ls->selectedLvlBG = Sprite("level_current");
}

}  // namespace bubble
