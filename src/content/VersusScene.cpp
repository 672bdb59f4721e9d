#include "content/VersusScene.h"

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "content/PlayScenes.h"
#include "launcher/PlayerController.h"
#include "platform/app/Dump.h"
#include "platform/app/Json.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "versus/VersusCpu.h"

namespace bubble {
using namespace eng;

namespace {

VersusSetup g_setup;

// The boards' middles: the walls of the two stand a little apart.
constexpr float kBoardCentre = 3.1f;

void RegisterVersusDumpSection() {
  static uint64_t installedFor = 0;
  if (installedFor == Engine::Get().serial()) return;
  installedFor = Engine::Get().serial();
  Dump::AddSection("versus", [](JsonWriter& w) {
    if (const VersusMatch* m = Engine::Get().FindObjectOfType<VersusMatch>()) m->WriteJson(w);
    else w.Null();
  });
}

}  // namespace

void SetVersusSetup(const VersusSetup& setup) { g_setup = setup; }
const VersusSetup& CurrentVersusSetup() { return g_setup; }

void BuildVersusScene() {
  AddBoardSceneBasics();
  RegisterVersusDumpSection();
  GameObject* rules = GameObject::Create("VersusMatch");
  auto* match = rules->AddComponent<VersusMatch>();
  match->seed = g_setup.seed;
  match->quitWhenOver = g_setup.quitWhenOver;
  const VersusSeat seats[2] = {g_setup.left, g_setup.right};
  for (int32_t k = 0; k < 2; ++k) {
    BoardSceneOptions options;
    options.withCamera = k == 0;
    options.centreX = k == 0 ? -kBoardCentre : kBoardCentre;
    BubbleShooterBase* board = BuildBoardScene(options);
    AddLosingLine(*board, options.centreX);
    PlayerController* launcher = AddLauncherToBoard(board);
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
  if (Camera* cam = Camera::main()) {
    // Both boards, walls included, across the width of the screen.
    const float width = 2 * (kBoardCentre - boardscene::kGridLeft + boardscene::kWallThickness) + 0.1f;
    cam->orthographicSize = width * kReferenceHeight / kReferenceWidth * 0.5f;
  }
}

}  // namespace bubble
