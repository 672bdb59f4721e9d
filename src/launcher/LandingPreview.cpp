#include "launcher/LandingPreview.h"

#include "board/BubbleShooterBase.h"
#include "platform/render/Camera.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

Vec2 LandingPreview::ShotStart(const BubbleShooterBase& board) {
  // The shot leaves from where the ready bubble sits; while the board is busy the ready bubble
  // is away (flying, hidden, or on its way up), and the next shot will leave from its spawn point.
  if (const GameObject* spawn = board.playerBubbleSpawnPoint.get()) return spawn->transform().position();
  if (const Bubble* shot = board.playerBubble.get()) return shot->transform().position();
  if (const GameObject* launcher = board.player.get()) return launcher->transform().position();
  return {};
}

std::vector<Vec2> LandingPreview::PredictPath(const BubbleShooterBase& board, float degrees) {
  // The flight turns the shot to the launcher's rotation and moves it along its up.
  return board.TraceShot(ShotStart(board), Vec2{0, 1}.Rotated(degrees));
}

std::optional<Index2D> LandingPreview::PredictLanding(const BubbleShooterBase& board) {
  const GameObject* launcher = board.player.get();
  if (!board.playerBubble || !launcher) return std::nullopt;
  const std::vector<Vec2> path = PredictPath(board, launcher->transform().rotation());
  if (path.empty()) return std::nullopt;
  Index2D cell;
  if (!board.ChooseSnapCell(path.back(), cell)) return std::nullopt;
  return cell;
}

void LandingPreview::Show(const BubbleShooterBase& board, const SpritePtr& sprite) {
  GameObject* g = ghost.get();
  const Prefs* prefs = Prefs::Instance();
  // No preferences service (a bare board in a test scene) shows the preview, as its default does.
  if (!g || (prefs && !prefs->IsLandingPreviewOn())) {
    Hide();
    return;
  }
  shown_ = PredictLanding(board);
  if (!shown_ || !sprite) {
    Hide();
    return;
  }
  g->transform().SetPosition(board.GetBubblePosition(shown_->i, shown_->j));
  if (auto* r = g->GetComponent<SpriteRenderer>()) {
    r->sprite = sprite;
    r->color = Color(1, 1, 1, ghostAlpha);
  }
  g->SetActive(true);
}

void LandingPreview::Hide() {
  shown_.reset();
  if (GameObject* g = ghost.get()) g->SetActive(false);
}

}  // namespace bubble
