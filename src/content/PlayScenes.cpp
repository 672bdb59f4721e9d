#include "content/PlayScenes.h"

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "content/ServiceTemplates.h"
#include "content/UiTemplates.h"
#include "levels/LevelLoader.h"
#include "modes/DailyManager.h"
#include "modes/LevelManager.h"
#include "modes/SurvivalLevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/EventSystem.h"
#include "launcher/HintButton.h"
#include "launcher/PlayerController.h"
#include "services/PopupManager.h"
#include "ui/FPSDisplay.h"
#include "ui/GameOverUILevel.h"
#include "ui/GameUI.h"
#include "ui/GameOverUISurvival.h"
#include "ui/GameWinUILevel.h"
#include "ui/GameWinUISurvival.h"
#include "ui/NewBestBanner.h"

namespace bubble {
using namespace eng;

namespace {
int g_startLevel = 0;
std::optional<LevelLayout> g_playFile;

// Hands the command line's level (or the designer's level image) to the catalogue. It wakes
// after the services made in the same build, and before the rules read the level when they
// start. The catalogue keeps a designer's image for the restarts and retries that follow.
class StartLevelChooser : public Component {
 public:
  void Awake() override {
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) return;
    if (g_startLevel > 0) loader->levelToStart = g_startLevel;
    g_startLevel = 0;
    if (g_playFile) loader->PlayFile(std::move(*g_playFile));
    g_playFile.reset();
    if (loader->levelToStart <= 0) loader->levelToStart = 1;  // opened straight from the command line
  }
};

}  // namespace

void AddBoardSceneBasics() {
  CreateMissingServices();
  if (!PopupManager::Instance()) Instantiate(PopupManagerTemplate());
  if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* bg = GameObject::Create("Background");
  auto* r = bg->AddComponent<SpriteRenderer>();
  r->sprite = LoadSprite("sprites/background_game", 96);
  r->sortingLayerName = "Background";
  AddFPSDisplayInsideWalls();
}

void AddFPSDisplayInsideWalls() {
  // The frame-time overlay keeps to the bottom right, inside the wall: the top of a board
  // scene holds its score and pause button (or the editor's panel), the bottom left the
  // next bubble, the middle the launcher.
  auto* fps = GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>();
  fps->textAlign = TextAlign::Right;
  fps->atBottom = true;
  fps->inset = {40, 12};
}

// The losing line: a bubble that settles in the bottom row ends the game, so the line runs
// along the top of that row. The bottom row stays where it is when the board moves down.
void AddLosingLine(const BubbleShooterBase& board, float centreX) {
  GameObject* line = GameObject::Create("LosingLine");
  float y = board.firstBubblePosition.y - board.rowHeight * static_cast<float>(board.numberOfRows - 1) +
            board.rowHeight * 0.5f;
  line->transform().SetPosition({centreX, y});
  auto* r = line->AddComponent<SpriteRenderer>();
  r->sprite = LoadSprite("sprites/losing_line", 100);
  r->drawMode = SpriteRenderer::DrawMode::Sliced;
  r->size = {boardscene::kGridLeft * -2.0f, 0.09f};
  r->sortingLayerName = "Default";
  r->color = Color(1, 1, 1, 0.75f);
}

// The puzzle HUD's HINT button, in the top strip between the score and the pause button, and
// under the panels.
void AddHintButton(const GameHud& hud, BubbleShooterBase* board, PlayerController* launcher, LevelManager* rules) {
  GameObject* canvas = hud.gameUI->gameObject();
  Button* b = uiwidgets::LabelButton("HintBtn", canvas, "sprites/button_purple", "HINT", {1, 0}, {-168, 14}, {240, 116});
  b->gameObject()->transform().SetSiblingIndex(hud.gameWinUI->gameObject()->transform().GetSiblingIndex());
  auto* hint = b->gameObject()->AddComponent<HintButton>();
  hint->button = b;
  hint->bubbleShooterBase = board;
  hint->launcher = launcher;
  hint->rules = rules;
}

void SetStartLevel(int level) { g_startLevel = level; }
void SetPlayFileLayout(std::optional<LevelLayout> layout) { g_playFile = std::move(layout); }

void BuildLevelBasedScene() {
  AddBoardSceneBasics();
  GameObject::Create("StartLevel")->AddComponent<StartLevelChooser>();
  BubbleShooterBase* board = BuildBoardScene();
  AddLosingLine(*board);
  GameHud hud = BuildGameHud(board, HudMode::Puzzle);
  PlayerController* launcher = AddLauncherToBoard(board);
  GameObject* rules = GameObject::Create("LevelManager");
  auto* lm = rules->AddComponent<LevelManager>();
  lm->bubbleShooterBase = board;
  lm->gameUI = hud.gameUI;
  lm->gameWinUI = Ref<GameWinUILevel>(dynamic_cast<GameWinUILevel*>(hud.gameWinUI.get()));
  lm->gameOverUI = Ref<GameOverUILevel>(dynamic_cast<GameOverUILevel*>(hud.gameOverUI.get()));
  AddHintButton(hud, board, launcher, lm);
}

namespace {
struct DailySearchMaker {
  std::function<DailySearch()> make;
};
}  // namespace

void SetDailySearch(std::function<DailySearch()> maker) { Engine::Get().Local<DailySearchMaker>().make = std::move(maker); }

// The daily puzzle: the puzzle scene's board and HUD with the daily rules, which search for
// the day's board (one person-model game a frame) the first time the day is opened here.
void BuildDailyScene() {
  AddBoardSceneBasics();
  BubbleShooterBase* board = BuildBoardScene();
  AddLosingLine(*board);
  GameHud hud = BuildGameHud(board, HudMode::Puzzle);
  PlayerController* launcher = AddLauncherToBoard(board);
  auto* dm = GameObject::Create("DailyManager")->AddComponent<DailyManager>();
  dm->bubbleShooterBase = board;
  dm->gameUI = hud.gameUI;
  dm->gameWinUI = Ref<GameWinUILevel>(dynamic_cast<GameWinUILevel*>(hud.gameWinUI.get()));
  dm->gameOverUI = Ref<GameOverUILevel>(dynamic_cast<GameOverUILevel*>(hud.gameOverUI.get()));
  if (const auto& maker = Engine::Get().Local<DailySearchMaker>().make) dm->searchStep = maker();
  UIText* preparing = uiwidgets::Text("PreparingTxt", hud.gameUI->gameObject(), DailyManager::kPreparing, 56,
                                      Color::White(), {0.5f, 0.5f}, {0, -200}, {900, 100});
  preparing->gameObject()->SetActive(false);
  dm->preparingTxt = preparing;
  AddHintButton(hud, board, launcher, dm);
}

void BuildSurvivalScene() {
  AddBoardSceneBasics();
  BubbleShooterBase* board = BuildBoardScene();
  AddLosingLine(*board);
  GameHud hud = BuildGameHud(board, HudMode::Survival);
  AddLauncherToBoard(board);
  auto* sm = GameObject::Create("SurvivalLevelManager")->AddComponent<SurvivalLevelManager>();
  sm->bubbleShooterBase = board;
  sm->gameUI = hud.gameUI;
  sm->gameWinUI = Ref<GameWinUISurvival>(dynamic_cast<GameWinUISurvival*>(hud.gameWinUI.get()));
  sm->gameOverUI = Ref<GameOverUISurvival>(dynamic_cast<GameOverUISurvival*>(hud.gameOverUI.get()));
  sm->newBestBanner = hud.newBestBanner;
}

}  // namespace bubble
