#include "content/VersusScene.h"

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "content/PlayScenes.h"
#include "launcher/PlayerController.h"
#include "platform/app/Dump.h"
#include "platform/app/Json.h"
#include "platform/core/Engine.h"
#include "content/UiTemplates.h"
#include "levels/LevelLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/UIRect.h"
#include "services/AudioManager.h"
#include "versus/VersusCpu.h"
#include "versus/VersusHud.h"
#include "versus/VersusLayout.h"
#include "versus/VersusPads.h"
#include "versus/VersusPause.h"

namespace bubble {
using namespace eng;

namespace {

constexpr float kBoardCentre = VersusLayout::kBoardCentre;

void PlayBtnSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBtnSound();
}

VersusHud::SideTexts SideHud(GameObject* canvas, int32_t k) {
  using namespace uiwidgets;
  GameObject* group = GameObject::Create(k == 0 ? "HudLeft" : "HudRight", canvas);
  group->AddComponent<UIRect>()->Stretch();
  // Named by side (P1NameTxt, P2NameTxt, ...): the dump lists texts by name, and the same
  // names on both sides showed only one player's.
  const std::string side = k == 0 ? "P1" : "P2";
  auto line = [&](const char* name, float size, Color color) {
    UIText* t = Text(side + name + "Txt", group, "", size, color, {0, 0}, {0, 0}, {340, 56});
    t->alignment = TextAlign::Left;
    t->wrap = false;
    return Ref<UIText>(t);
  };
  VersusHud::SideTexts out;
  out.name = line("Name", 46, Color::FromBytes(255, 214, 102));
  out.score = line("Score", 40, LabelColor());
  out.rounds = line("Rounds", 40, LabelColor());
  out.incoming = line("Incoming", 40, Color::FromBytes(255, 120, 110));
  return out;
}

// A window in the middle with a text, over a dim; hidden until the HUD shows it.
GameObject* CentrePanel(GameObject* canvas, const char* name, float height, Ref<UIText>& text) {
  using namespace uiwidgets;
  GameObject* root = GameObject::Create(name, canvas);
  root->AddComponent<UIRect>()->Stretch();
  Dim(root, 0.35f);
  GameObject* window = Image("Window", root, "sprites/panel", 64, {0.5f, 0.5f}, {0, -40}, {820, height});
  UIText* t = Text("Text", window, "", 64, InkColor(), {0.5f, 0}, {0, 60}, {760, 200});
  text = t;
  root->SetActive(false);
  return root;
}

void BuildVersusHud(VersusMatch* match, VersusLayout* layout) {
  using namespace uiwidgets;
  GameObject* canvas = GameObject::Create("VersusHud");
  canvas->AddComponent<Canvas>()->sortingOrder = 10;
  canvas->AddComponent<UIRect>()->Stretch();
  auto* hud = canvas->AddComponent<VersusHud>();
  hud->match = match;
  hud->layout = layout;
  for (int32_t k = 0; k < 2; ++k) hud->sides[static_cast<size_t>(k)] = SideHud(canvas, k);
  // Puzzle mode's pause button, under the panels between rounds and at the end.
  auto* pause = canvas->AddComponent<VersusPause>();
  pause->match = match;
  pause->layout = layout;
  Ref<VersusPause> pauseRef(pause);
  Button* pauseBtn = BuildPauseButton(canvas);
  pauseBtn->onClick.AddListener([pauseRef] {
    if (pauseRef) pauseRef->PauseBtn_OnClick();
  });
  pause->pauseButton = pauseBtn->GetComponent<UIRect>();
  hud->banner = CentrePanel(canvas, "RoundPanel", 320, hud->bannerText);
  GameObject* result = CentrePanel(canvas, "ResultPanel", 520, hud->resultText);
  hud->result = result;
  GameObject* window = result->transform().Find("Window")->gameObject();
  Ref<VersusMatch> ref(match);
  LabelButton("RematchBtn", window, "sprites/button_green", "REMATCH", {0.5f, 1}, {-190, -60}, {340, 150})
      ->onClick.AddListener([ref] {
        PlayBtnSound();
        if (VersusMatch* m = ref.get()) m->Rematch();
      });
  LabelButton("HomeBtn", window, "sprites/button_purple", "HOME", {0.5f, 1}, {190, -60}, {340, 150})
      ->onClick.AddListener([] {
        PlayBtnSound();
        if (LevelLoader* loader = LevelLoader::Instance()) loader->GoToMainMenu();
      });
  // Puzzle mode's pause panel, over everything else.
  pause->pauseUI = BuildPausePanel(canvas);
}

void RegisterVersusDumpSection() {
  if (!Engine::Get().FirstTime<struct VersusDumpInstalled>()) return;
  Dump::AddSection("versus", [](JsonWriter& w) {
    if (const VersusMatch* m = Engine::Get().FindObjectOfType<VersusMatch>()) m->WriteJson(w);
    else w.Null();
  });
}

}  // namespace

void BuildVersusScene() {
  AddBoardSceneBasics();
  RegisterVersusDumpSection();
  GameObject* rules = GameObject::Create("VersusMatch");
  auto* match = rules->AddComponent<VersusMatch>();
  const VersusSetup& setup = CurrentVersusSetup();
  match->seed = setup.seed;
  match->quitWhenOver = setup.quitWhenOver;
  const VersusSeat seats[2] = {setup.left, setup.right};
  const bool twoPeople = !IsCpu(seats[0]) && !IsCpu(seats[1]);
  // Before the launchers, so that a pad seated this frame plays in it.
  if (twoPeople) GameObject::Create("VersusPads")->AddComponent<VersusPads>();
  for (int32_t k = 0; k < 2; ++k) {
    BoardSceneOptions options;
    options.withCamera = k == 0;
    options.centreX = k == 0 ? -kBoardCentre : kBoardCentre;
    BubbleShooterBase* board = BuildBoardScene(options);
    AddLosingLine(*board, options.centreX);
    PlayerController* launcher = AddLauncherToBoard(board);
    launcher->playerIndex = k;
    // Two people on one device share it: the left one's keys, the mouse and the left half of
    // the screen, and the right one's keys and the right half, each with a pad of their own
    // (VersusPads). Against the computer the person has all of it, every pad too.
    if (twoPeople) launcher->hand = k == 0 ? Actions::Hand::Left : Actions::Hand::Right;
    VersusSide& side = match->sides[static_cast<size_t>(k)];
    side.board = board;
    side.launcher = launcher;
    side.seat = seats[k];
    if (IsCpu(seats[k])) {
      auto* cpu = GameObject::Create(k == 0 ? "CpuLeft" : "CpuRight")->AddComponent<VersusCpu>();
      cpu->match = match;
      cpu->side = k;
    }
  }
  // A backdrop behind each board (the scene's own one goes behind the left board).
  if (GameObject* bg = GameObject::Find("Background")) {
    bg->transform().SetPosition({-kBoardCentre, 0});
    GameObject* right = GameObject::Create("BackgroundRight");
    right->transform().SetPosition({kBoardCentre, 0});
    auto* r = right->AddComponent<SpriteRenderer>();
    r->sprite = LoadSprite("sprites/background_game", 96);
    r->sortingLayerName = "Background";
  }
  GameObject* layoutObj = GameObject::Create("VersusLayout");
  auto* layout = layoutObj->AddComponent<VersusLayout>();
  layout->match = match;
  // The portrait screen shows a person's board large; two computers: the left one.
  layout->mainSide = !IsCpu(seats[0]) || IsCpu(seats[1]) ? 0 : 1;
  auto* mini = GameObject::Create("Miniature")->AddComponent<BoardMiniature>();
  mini->board = match->sides[static_cast<size_t>(1 - layout->mainSide)].board;
  layout->miniature = mini;
  BuildVersusHud(match, layout);
}

}  // namespace bubble
