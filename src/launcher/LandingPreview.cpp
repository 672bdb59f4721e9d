#include "launcher/LandingPreview.h"

#include "board/BubbleShooterBase.h"
#include "platform/render/Camera.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

std::optional<Index2D> LandingPreview::PredictLanding(const BubbleShooterBase& board) {
  const Bubble* shot = board.playerBubble.get();
  const GameObject* launcher = board.player.get();
  if (!shot || !launcher) return std::nullopt;
  // The shot leaves from where the ready bubble sits, along the launcher's heading; while the
  // board is busy the ready bubble is away (flying, hidden, or on its way up), and the next
  // shot will leave from its spawn point.
  const Vec2 from = board.playerBubbleSpawnPoint ? board.playerBubbleSpawnPoint->transform().position()
                                                 : shot->transform().position();
  const std::vector<Vec2> path = board.TraceShot(from, launcher->transform().up());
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
