/*
 * Builds the game's canvas UI in code: small widget helpers, the popup dialog, the pause, win and
 * game-over panels, the ready banner and the in-game HUD. The builders create named child objects,
 * add an Animator with show and hide clips, and then hand the texts, buttons and clips to the
 * component that runs the panel. Clips address children by path, so object names such as "Dim",
 * "UI/Window" or "PopupPanel" must match on both sides. BuildGameHud ties the panels together
 * under one canvas, where creation order decides what draws on top, and returns pointers for the
 * scene's rules to use.
 */
#include "content/UiTemplates.h"

#include <memory>
#include <vector>

#include "board/BubbleShooterBase.h"
#include "content/HudFeedback.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/UIRect.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"
#include "ui/GameOverUILevel.h"
#include "ui/GameOverUISurvival.h"
#include "ui/GameUI.h"
#include "ui/GameWinUILevel.h"
#include "ui/GameWinUISurvival.h"
#include "ui/NewBestBanner.h"
#include "ui/PauseUI.h"

namespace bubble {

using namespace eng;
using Interp = AnimationCurve::Interp;

namespace uiwidgets {

// Ink is for text on the panel sprites, the white label colour for text on coloured buttons and
// ribbons.
Color InkColor() { return Color::FromBytes(32, 46, 92); }
Color LabelColor() { return Color::White(); }

// The one border value serves all four sides of the sliced sprite, so corners keep their shape
// when the size differs from the artwork. Icons and round buttons pass 0, as they have no
// stretchable middle.
GameObject* Image(const std::string& name, GameObject* parent, const std::string& sprite, float border, Vec2 anchor,
                  Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Place(anchor, pos, size);
  auto* img = o->AddComponent<UIImage>();
  img->sprite = LoadSprite(sprite, 100, {0.5f, 0.5f}, {border, border, border, border});
  return o;
}

// Centres the text both ways in its box. Wrapping is left at its default, so callers with a
// one-line label switch it off themselves.
UIText* Text(const std::string& name, GameObject* parent, const std::string& text, float fontSize, Color color,
             Vec2 anchor, Vec2 pos, Vec2 size, bool bold) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Place(anchor, pos, size);
  auto* t = o->AddComponent<UIText>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = bold;
  t->color = color;
  t->alignment = TextAlign::Center;
  t->verticalAlignment = TextVAlign::Middle;
  return t;
}

// The font follows the button's height: a 140 high button gets 50.4. The label box is 40 narrower
// than the button, which keeps 20 free at each side. The child's name "Label" matters, because
// BuildPopup looks it up by that name.
Button* LabelButton(const std::string& name, GameObject* parent, const std::string& sprite, const std::string& label,
                    Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = Image(name, parent, sprite, 56, anchor, pos, size);
  auto* b = o->AddComponent<Button>();
  // The face is the top 144 of 160 px: the label sits a little above the middle.
  UIText* t = Text("Label", o, label, size.y * 0.36f, LabelColor(), {0.5f, 0.5f}, {0, -6}, {size.x - 40, size.y});
  t->wrap = false;
  return b;
}

// An empty label centres the icon; otherwise the icon goes to the left edge and the text to the
// right. All measures come from the size: at 560 by 150 the icon is 82.5 square, the text 51 high
// and its box 402.5 wide, which is what remains after the icon and half the height for margins.
Button* IconButton(const std::string& name, GameObject* parent, const std::string& sprite, const std::string& icon,
                   Vec2 anchor, Vec2 pos, Vec2 size, const std::string& label) {
  GameObject* o = Image(name, parent, sprite, 56, anchor, pos, size);
  auto* b = o->AddComponent<Button>();
  const float iconSize = size.y * 0.55f;
  if (label.empty()) {
    Image("Icon", o, "sprites/" + icon, 0, {0.5f, 0.5f}, {0, -5}, {iconSize, iconSize});
  } else {
    Image("Icon", o, "sprites/" + icon, 0, {0, 0.5f}, {size.y * 0.22f, -5}, {iconSize, iconSize});
    UIText* t = Text("Label", o, label, size.y * 0.34f, LabelColor(), {1, 0.5f}, {-size.y * 0.2f, -6},
                     {size.x - iconSize - size.y * 0.5f, size.y});
    t->wrap = false;
  }
  return b;
}

// A plain colour with no sprite, stretched over the parent. Callers create it before the window so
// that it draws behind, and the show and hide clips fade its alpha by the name "Dim".
UIImage* Dim(GameObject* parent, float alpha) {
  GameObject* o = GameObject::Create("Dim", parent);
  o->AddComponent<UIRect>()->Stretch();
  auto* img = o->AddComponent<UIImage>();
  img->color = Color(0.02f, 0.03f, 0.10f, alpha);
  return img;
}

}  // namespace uiwidgets

namespace {

using namespace uiwidgets;

// Shared by the built image, the end of the show clip and the start of the hide clip; if these
// differed, the backdrop would jump in brightness between them.
constexpr float kDimAlpha = 0.6f;

// Built on the first call and shared from then on, so each caller gets the same clip object. The
// panel grows from half size, overshoots to 1.06 at 0.22 s and settles at 0.32 s.
AnimationClipPtr PopupShowClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("PopupShow");
    c->AddCurve("Dim", AnimProp::ColorA, {{0, 0}, {0.2f, kDimAlpha}});
    c->AddScaleCurve("PopupPanel", {{0, 0.5f}, {0.22f, 1.06f}, {0.32f, 1}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
    return c;
  }();
  return clip;
}

// Starts from the alpha and scale at which the show clip ends. HideAnim_OnEnded is set at 0.25 s,
// the last key of both curves; if the curves are lengthened, the event must move with them or it
// will fire before the popup has gone.
AnimationClipPtr PopupHideClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("PopupHide");
    c->AddCurve("Dim", AnimProp::ColorA, {{0, kDimAlpha}, {0.25f, 0}});
    c->AddScaleCurve("PopupPanel", {{0, 1}, {0.08f, 1.05f}, {0.25f, 0.3f}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
    c->AddEvent(0.25f, "HideAnim_OnEnded");
    return c;
  }();
  return clip;
}

// Builds from back to front, then wires the handler last, when the widgets it points to exist. The
// heading, message and button texts start empty and are reached through the handler's fields.
void BuildPopup(GameObject& root) {
  root.AddComponent<Canvas>()->sortingOrder = 100;  // above the HUD and every menu
  Dim(&root, kDimAlpha);

  // Heading, message and buttons each have a band of their own, so that a long message (a
  // save path) shrinks inside its band instead of running into the heading or the buttons.
  // The same window and title ribbon as the game's panels: the heading in white on the ribbon
  // across the top edge, the message in ink below it.
  GameObject* panel = Image("PopupPanel", &root, "sprites/panel", 64, {0.5f, 0.5f}, {0, 0}, {880, 720});
  GameObject* ribbon = Image("Ribbon", panel, "sprites/button_purple", 56, {0.5f, 0}, {0, -40}, {640, 150});
  // The ribbon is decoration, so it must not catch clicks or touches.
  ribbon->GetComponent<UIImage>()->raycastTarget = false;
  UIText* heading = Text("HeadingTxt", ribbon, "", 64, LabelColor(), {0.5f, 0.5f}, {0, -8}, {600, 110});
  heading->wrap = false;
  UIText* msg = Text("MsgTxt", panel, "", 46, InkColor(), {0.5f, 0}, {0, 190}, {740, 214}, false);

  Button* positive = LabelButton("PositiveBtn", panel, "sprites/button_green", "", {0.5f, 1}, {-190, -130}, {330, 140});
  // The two buttons are 330 wide and centred 190 to either side of the middle: they span -355 to
  // -25 and 25 to 355, leaving a gap of 50 within the 880 wide panel.
  Button* negative = LabelButton("NegativeBtn", panel, "sprites/button_red", "", {0.5f, 1}, {190, -130}, {330, 140});
  GameObject* close = Image("CloseBtn", panel, "sprites/button_round", 0, {1, 0}, {30, -30}, {130, 130});
  // The round button sprite is tinted rather than drawn per use; the pause button uses the same
  // sprite in orange.
  close->GetComponent<UIImage>()->color = Color::FromBytes(232, 76, 92);
  Button* closeBtn = close->AddComponent<Button>();
  Image("Icon", close, "sprites/icon_close", 0, {0.5f, 0.5f}, {0, -3}, {70, 70});

  // The Animator belongs on the root, since the clips' paths "Dim" and "PopupPanel" are relative
  // to it.
  auto* anim = root.AddComponent<Animator>();
  anim->updateMode = Animator::UpdateMode::UnscaledTime;  // dialogs also open over a paused board
  anim->AddState(PopupShowClip());
  anim->AddState(PopupHideClip());

  auto* h = root.AddComponent<PopupHandler>();
  h->headingTxt = heading;
  h->msgTxt = msg;
  h->positiveBtn = positive;
  h->positiveBtnTxt = positive->gameObject()->transform().Find("Label")->gameObject()->GetComponent<UIText>();
  h->negativeBtn = negative;
  h->negativeBtnTxt = negative->gameObject()->transform().Find("Label")->gameObject()->GetComponent<UIText>();
  h->closeBtn = closeBtn;
  // These are the same shared clip objects as the Animator's two states, so the handler and the
  // Animator cannot disagree about names or lengths.
  h->showClip = PopupShowClip();
  h->hideClip = PopupHideClip();
}

}  // namespace

Template PopupTemplate() { return Template{"Popup", BuildPopup}; }

Template PopupManagerTemplate() {
  return Template{"PopupManager", [](GameObject& root) { root.AddComponent<PopupManager>()->popupPrefab = PopupTemplate(); }};
}

namespace {

using namespace uiwidgets;

// The HUD's panels slide down from above the screen and leave through the bottom.
constexpr float kPanelDimAlpha = 0.55f;
// How far a window travels, from +1900 on entry to -1900 on exit. It has to clear the screen for
// the tallest window, the puzzle win panel at 1090; too small a value would leave an edge in view.
constexpr float kSlide = 1900;

// Positive Y is up in these curves, while the offsets given to Place count downwards. The window
// drops past its resting place to -45 at 0.38 s and rises back to 0 at 0.5 s. The paths start with
// "UI/" because the Animator sits one level above that object.
AnimationClipPtr PanelShowClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("PanelShow");
    c->AddCurve("UI/Dim", AnimProp::ColorA, {{0, 0}, {0.25f, kPanelDimAlpha}});
    c->AddCurve("UI/Window", AnimProp::PositionY, {{0, kSlide}, {0.38f, -45}, {0.5f, 0}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
    return c;
  }();
  return clip;
}

// The window lifts by 50 before it falls, and the dim holds until 0.2 s so that it fades along
// with the fall. HideAnim_OnEnded shares the last key time, 0.42 s, and must stay there if the
// curves change.
AnimationClipPtr PanelHideClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("PanelHide");
    c->AddCurve("UI/Dim", AnimProp::ColorA, {{0, kPanelDimAlpha}, {0.2f, kPanelDimAlpha}, {0.42f, 0}});
    c->AddCurve("UI/Window", AnimProp::PositionY, {{0, 0}, {0.12f, 50}, {0.42f, -kSlide}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
    c->AddEvent(0.42f, "HideAnim_OnEnded");
    return c;
  }();
  return clip;
}

// One panel's skeleton: the full-screen object with its animator, the visible root "UI" with
// the dim and the window, and a ribbon with the title across the window's top edge.
struct PanelParts {
  GameObject* object = nullptr;
  GameObject* ui = nullptr;
  GameObject* window = nullptr;
};

// The caller adds the panel's own component to the returned object, beside the Animator, and its
// content to the window. The width is fixed at 840 and the height is the caller's, which must fit
// its content and button rows. The names "UI", "Dim" and "Window" are the ones the clips look for.
PanelParts PanelSkeleton(const std::string& name, GameObject* parent, const std::string& title, float height,
                         const std::string& ribbonSprite) {
  PanelParts p;
  p.object = GameObject::Create(name, parent);
  p.object->AddComponent<UIRect>()->Stretch();
  auto* anim = p.object->AddComponent<Animator>();
  anim->updateMode = Animator::UpdateMode::UnscaledTime;  // the board may stand still under it
  anim->AddState(PanelShowClip());
  anim->AddState(PanelHideClip());
  p.ui = GameObject::Create("UI", p.object);
  p.ui->AddComponent<UIRect>()->Stretch();
  Dim(p.ui, kPanelDimAlpha);
  p.window = Image("Window", p.ui, "sprites/panel", 64, {0.5f, 0.5f}, {0, 40}, {840, height});
  GameObject* ribbon = Image("Ribbon", p.window, "sprites/" + ribbonSprite, 56, {0.5f, 0}, {0, -40}, {700, 150});
  ribbon->GetComponent<UIImage>()->raycastTarget = false;
  UIText* t = Text("Title", ribbon, title, 66, LabelColor(), {0.5f, 0.5f}, {0, -8}, {660, 130});
  t->wrap = false;
  return p;
}

// A column of wide buttons under the window's content, from `top` down.
Button* ColumnButton(GameObject* window, const std::string& name, const std::string& sprite, const std::string& icon,
                     const std::string& label, int row, float top) {
  // Rows are 170 apart and buttons 150 high, which leaves 20 between them. With a top of 200, as
  // in the pause panel, rows 0, 1 and 2 are placed at 200, 370 and 540.
  return IconButton(name, window, sprite, icon, {0.5f, 0}, {0, top + 170.0f * static_cast<float>(row)}, {560, 150},
                    label);
}

template <class P>
void WirePanel(P* panel, const PanelParts& parts) {
  // A template, so it needs no common base: the pause, win and game-over panels just have to offer
  // these three fields.
  panel->ui = parts.ui;
  panel->showClip = PanelShowClip();
  panel->hideClip = PanelHideClip();
}

template <class P>
void WireHome(P* panel, Button* home) {
  // The listener holds a Ref and tests it at each click, so a click that comes after the panel is
  // gone does nothing.
  Ref<P> ref(panel);
  home->onClick.AddListener([ref] {
    if (ref) ref->HomeBtn_OnClick();
  });
}

// Three star slots, the middle one larger and higher; each holds an empty star with the full
// one over it, hidden until the clear has earned it. A full star pops in as it fills.
std::vector<Ref<GameObject>> Stars(GameObject* window, float y) {
  static const AnimationClipPtr pop = [] {
    auto c = std::make_shared<AnimationClip>("StarFill");
    // The empty path means the object that carries the Animation, here the full star itself.
    c->AddScaleCurve("", {{0, 0.2f}, {0.16f, 1.25f}, {0.28f, 1}}, Interp::Smooth);
    return AnimationClipPtr(std::move(c));
  }();
  std::vector<Ref<GameObject>> fills;
  // Runs from left to right, and the returned fills keep that order. With y at 140 the side stars
  // are placed at x -200 and 200, 140 down, and the middle one at x 0, 125 down.
  for (int k = -1; k <= 1; ++k) {
    const float size = k == 0 ? 170.0f : 140.0f;
    GameObject* slot = Image(k == 0 ? "Star" : "StarSide", window, "sprites/star_empty", 0, {0.5f, 0},
                             {200.0f * static_cast<float>(k), y + (k == 0 ? -15.0f : 0.0f)}, {size, size});
    GameObject* fill = Image("StarFill", slot, "sprites/star_full", 0, {0.5f, 0.5f}, {0, 0}, {size, size});
    auto* anim = fill->AddComponent<Animation>();
    anim->AddClip(pop);
    // As with the panels' Animators, the stars must still pop in when game time is stopped.
    anim->useUnscaledTime = true;
    fill->SetActive(false);
    fills.emplace_back(fill);
  }
  return fills;
}

// The survival panels' score, best and the "NEW BEST!" mark under them (hidden until earned).
template <class P>
void ScoreLines(P* panel, GameObject* window, float y) {
  // Three lines at y, y + 85 and y + 160. Both survival panels pass 160, giving 160, 245 and 320,
  // with their button column starting at 420; a further line would need that column moved down.
  panel->scoreTxt = Text("ScoreTxt", window, "Score: 0", 64, InkColor(), {0.5f, 0}, {0, y}, {700, 90});
  panel->bestScoreTxt =
      Text("BestScoreTxt", window, "Best: 0", 50, Color::FromBytes(200, 120, 20), {0.5f, 0}, {0, y + 85}, {700, 80});
  panel->newBestTxt = Text("NewBestTxt", window, "NEW BEST!", 46, Color::FromBytes(226, 60, 70), {0.5f, 0},
                           {0, y + 160}, {700, 64});
  panel->newBestTxt->wrap = false;
  panel->newBestTxt->gameObject()->SetActive(false);
}

}  // namespace

// Returns the button without a listener, so the caller decides what a press does.
Button* BuildPauseButton(GameObject* canvas) {
  GameObject* pauseBtn = Image("PauseBtn", canvas, "sprites/button_round", 0, {1, 0}, {-24, 10}, {124, 124});
  pauseBtn->GetComponent<UIImage>()->color = Color::FromBytes(255, 160, 40);
  Image("Icon", pauseBtn, "sprites/icon_pause", 0, {0.5f, 0.5f}, {0, -3}, {66, 66});
  return pauseBtn->AddComponent<Button>();
}

// Resume and home are connected here, while the restart button is only stored in the panel's field
// and gets no listener in this function.
PauseUI* BuildPausePanel(GameObject* canvas) {
  PanelParts p = PanelSkeleton("PauseUI", canvas, "PAUSED", 760, "button_purple");
  auto* pause = p.object->AddComponent<PauseUI>();
  WirePanel(pause, p);
  Ref<PauseUI> ref(pause);
  ColumnButton(p.window, "ResumeBtn", "sprites/button_green", "icon_play", "RESUME", 0, 200)
      ->onClick.AddListener([ref] {
        if (ref) ref->ResumeBtn_OnClick();
      });
  pause->restartBtn = ColumnButton(p.window, "RestartBtn", "sprites/button_blue", "icon_restart", "RESTART", 1, 200);
  WireHome(pause, ColumnButton(p.window, "HomeBtn", "sprites/button_orange", "icon_home", "HOME", 2, 200));
  return pause;
}

namespace {

// The mode picks the component and the content above the buttons; the restart and home rows are
// then added in common through the GameWinUI base. Column tops are 690 in the 1090 high puzzle
// window and 420 in the 820 high survival one.
GameWinUI* BuildWinPanel(GameObject* canvas, HudMode mode) {
  const bool puzzle = mode == HudMode::Puzzle;
  PanelParts p = PanelSkeleton("GameWinUI", canvas, puzzle ? "LEVEL CLEAR!" : "WELL DONE!", puzzle ? 1090 : 820,
                               "button_green");
  GameWinUI* win = nullptr;
  float top = 0;
  if (puzzle) {
    auto* w = p.object->AddComponent<GameWinUILevel>();
    w->starFills = Stars(p.window, 140);
    w->scoreTxt = Text("ScoreTxt", p.window, "Score: 0", 58, InkColor(), {0.5f, 0}, {0, 318}, {700, 80});
    w->starSound = LoadAudioClip("sounds/star");
    p.object->AddComponent<AudioSource>()->playOnAwake = false;
    // Under the score: the new-best mark and, after a hint, why the stars stop at two.
    w->newBestTxt = Text("NewBestTxt", p.window, "", 46, Color::FromBytes(226, 60, 70), {0.5f, 0},
                         {0, 394}, {700, 60});
    w->newBestTxt->wrap = false;
    w->newBestTxt->gameObject()->SetActive(false);
    w->hintNoteTxt = Text("HintNoteTxt", p.window, "", 36, Color::FromBytes(120, 110, 150), {0.5f, 0},
                          {0, 452}, {720, 50});
    w->hintNoteTxt->wrap = false;
    w->hintNoteTxt->gameObject()->SetActive(false);
    w->nextLevelBtn = ColumnButton(p.window, "NextLevelBtn", "sprites/button_green", "icon_next", "NEXT", 0, 520);
    // Takes the same band as the NEXT button (550 against 520), so only one of the two should be
    // visible at a time; the text starts hidden.
    w->fileResultTxt = Text("FileResultTxt", p.window, "", 60, InkColor(), {0.5f, 0}, {0, 550}, {720, 90});
    w->fileResultTxt->gameObject()->SetActive(false);
    // Skips the row that NEXT occupies by one step of ColumnButton's 170 spacing, so restart and
    // home continue the same column at 690 and 860. Change this together with that spacing.
    top = 520 + 170;
    win = w;
  } else {
    auto* w = p.object->AddComponent<GameWinUISurvival>();
    ScoreLines(w, p.window, 160);
    top = 420;
    win = w;
  }
  WirePanel(win, p);
  win->restartBtn = ColumnButton(p.window, "RestartBtn", "sprites/button_blue", "icon_restart", "RESTART", 0, top);
  WireHome(win, ColumnButton(p.window, "HomeBtn", "sprites/button_orange", "icon_home", "HOME", 1, top));
  return win;
}

GameOverUI* BuildGameOverPanel(GameObject* canvas, HudMode mode) {
  const bool puzzle = mode == HudMode::Puzzle;
  PanelParts p = PanelSkeleton("GameOverUI", canvas, "GAME OVER", puzzle ? 670 : 820, "button_red");
  GameOverUI* over = nullptr;
  float top = 0;
  if (puzzle) {
    over = p.object->AddComponent<GameOverUILevel>();
    Text("Hint", p.window, "The bubbles reached the line.", 46, InkColor(), {0.5f, 0}, {0, 175}, {720, 80}, false);
    top = 270;
  } else {
    // Kept under its own type until ScoreLines has set the score fields, and only then stored as
    // the base pointer that the shared wiring uses.
    auto* o = p.object->AddComponent<GameOverUISurvival>();
    ScoreLines(o, p.window, 160);
    top = 420;
    over = o;
  }
  WirePanel(over, p);
  over->retryBtn = ColumnButton(p.window, "RetryBtn", "sprites/button_green", "icon_restart", "RETRY", 0, top);
  WireHome(over, ColumnButton(p.window, "HomeBtn", "sprites/button_orange", "icon_home", "HOME", 1, top));
  return over;
}

}  // namespace

Template ReadyFXTemplate() {
  return Template{"ReadyFX", [](GameObject& root) {
                    root.AddComponent<Canvas>()->sortingOrder = 5;  // under the HUD: a pause panel opened meanwhile covers it
                    GameObject* banner = Image("Banner", &root, "sprites/fx_ready", 0, {0.5f, 0.5f}, {0, -80}, {900, 281});
                    banner->GetComponent<UIImage>()->raycastTarget = false;
                    // The level's title under the banner; the catalogue fills it in for a
                    // numbered level.
                    UIText* title = Text("LevelNameTxt", banner, "", 56, Color(1, 1, 1, 1), {0.5f, 1}, {0, 20}, {860, 80});
                    title->wrap = false;
                    // One pass of 1.5 s: the banner pops in by 0.45 s, holds until 1.3 s, then
                    // shrinks to nothing. The title is the banner's child, so it scales with it
                    // and needs no curve of its own.
                    auto c = std::make_shared<AnimationClip>("ReadyFXPop");
                    c->AddScaleCurve("Banner", {{0, 0.2f}, {0.3f, 1.12f}, {0.45f, 1}, {1.3f, 1}, {1.5f, 0}}, Interp::Smooth);
                    c->AddCurve("Banner", AnimProp::ColorA, {{0, 0}, {0.2f, 1}, {1.3f, 1}, {1.5f, 0}});
                    auto* anim = root.AddComponent<Animator>();
                    anim->updateMode = Animator::UpdateMode::UnscaledTime;  // the board holds still meanwhile
                    anim->AddState(c);
                    // Must equal the clip's name, so that the animation begins without anyone
                    // asking for it.
                    anim->layer(0).defaultState = "ReadyFXPop";
                    // The banner's own call: it sounds as the banner pops in, through the sound switch.
                    auto* voice = root.AddComponent<AudioSource>();
                    // Unlike the other sources set up here, this one does not have playOnAwake
                    // switched off, as nothing in the template starts it.
                    voice->clip = LoadAudioClip("sounds/ready");
                  }};
}

// The mode decides the concrete type behind gameWinUI and gameOverUI. The scene builders cast them
// back to the level or survival type, so the mode must match the rules component, or the cast
// yields null.
GameHud BuildGameHud(BubbleShooterBase* board, HudMode mode) {
  GameHud hud;
  GameObject* canvas = GameObject::Create("GameUI");
  // Above the ready banner's canvas at 5 and below the popups at 100.
  canvas->AddComponent<Canvas>()->sortingOrder = 10;
  auto* gameUI = canvas->AddComponent<GameUI>();
  hud.gameUI = gameUI;

  // The top strip above the board's top wall: the score on the left, the pause button right.
  GameObject* scoreBox = Image("ScoreBox", canvas, "sprites/popup_panel", 64, {0, 0}, {24, 10}, {400, 124});
  // Shrinks the 64 border to 38.4. At full size the top and bottom borders would need 128, more
  // than the box's height of 124.
  scoreBox->GetComponent<UIImage>()->borderScale = 0.6f;
  Text("ScoreCaption", scoreBox, "SCORE", 28, Color::FromBytes(90, 110, 160), {0.5f, 0}, {0, 14}, {360, 34});
  UIText* score = Text("ScoreTxt", scoreBox, "0", 54, InkColor(), {0.5f, 0}, {0, 46}, {360, 64});
  score->wrap = false;
  gameUI->scoreTxt = score;

  Ref<GameUI> ui(gameUI);
  BuildPauseButton(canvas)->onClick.AddListener([ui] {
    if (ui) ui->PauseBtn_OnClick();
  });

  // Created before the panels, so whatever it adds to the canvas is covered when one of them
  // opens.
  hud.newBestBanner = AddHudFeedback(canvas, board);
  // Later siblings draw on top: the win and game-over panels, then the pause panel.
  hud.gameWinUI = BuildWinPanel(canvas, mode);
  hud.gameOverUI = BuildGameOverPanel(canvas, mode);
  hud.pauseUI = BuildPausePanel(canvas);
  // The pause button's listener was attached before this field was set, which is fine because it
  // reads nothing until a click.
  gameUI->pauseUI = hud.pauseUI;
  gameUI->bubbleShooterBase = board;
  return hud;
}

}  // namespace bubble
