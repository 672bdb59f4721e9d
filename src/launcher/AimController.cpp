#include "launcher/AimController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/ObjectPooler.h"
#include "launcher/HintButton.h"
#include "launcher/LandingPreview.h"
#include "platform/app/Dump.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace bubble {

using namespace eng;

void AimController::Awake() {
  aimTransform = gameObject();
  aimPoints.clear();
  aimSegments.clear();
  RegisterDumpSection();
}

void AimController::ShowAim(const BubbleShooterBase& board, const SpritePtr& aimSegmentSprite) {
  if (const GameObject* from = aimTransform.get()) ShowAimAt(board, from->transform().rotation(), aimSegmentSprite);
}

void AimController::ShowAimAt(const BubbleShooterBase& board, float degrees, const SpritePtr& aimSegmentSprite) {
  aimPoints = AimPathAt(board, degrees);
  if (aimPoints.size() > 1) DrawAim(aimPoints, aimSegmentSprite);
}

std::vector<Vec2> AimController::AimPathAt(const BubbleShooterBase& board, float degrees) const {
  std::vector<Vec2> path = LandingPreview::PredictPath(board, degrees);
  if (path.empty()) {
    // A shot that never stops (a board left open): the guide runs straight out to show the
    // heading, and the landing ghost shows nothing.
    const Vec2 from = LandingPreview::ShotStart(board);
    return {from, from + Vec2{0, 1}.Rotated(degrees) * kSweepDistance};
  }
  // The start and one corner per leg shown.
  const size_t shown = static_cast<size_t>(std::max(0, maxReflections)) + 2;
  if (path.size() > shown) path.resize(shown);
  return path;
}

void AimController::DrawAim(const std::vector<Vec2>& points, const SpritePtr& aimSegmentSprite) {
  // The dots of the last guide are used again, in the same order the pool would hand them out,
  // and only those left over are put away: switching every dot off and on each frame would
  // change the scene's shape twice a dot while the player aims.
  reusable_.clear();
  reusable_.swap(aimSegments);
  reused_ = 0;
  auto putAwayRest = [this] {
    for (size_t k = reused_; k < reusable_.size(); ++k)
      if (GameObject* d = reusable_[k].get()) d->SetActive(false);
    reusable_.clear();
  };
  if (points.size() < 2) {
    putAwayRest();
    if (LandingPreview* preview = landingPreview.get()) preview->Hide();
    return;
  }
  const size_t lastLeg = points.size() - 2;
  for (size_t k = 0; k <= lastLeg; ++k) {
    Vec2 start = points[k];
    Vec2 end = points[k + 1];
    // Only a reflected guide has its last leg cut: the player needs to see where the first
    // bounce goes, not the whole rebound.
    if (k == lastLeg && points.size() > 2) {
      Vec2 cut = start + (end - start).Normalized() * lastReflectionLength;
      if (Vec2::Distance(start, cut) < Vec2::Distance(start, end)) end = cut;
    }
    DrawLeg(start, end, aimSegmentSprite);
  }
  putAwayRest();
}

void AimController::DrawLeg(Vec2 start, Vec2 end, const SpritePtr& aimSegmentSprite) {
  ObjectPooler* pool = aimSegmentsPooler.get();
  if (!pool) return;
  // Halves go to the even neighbour (the default rounding mode).
  // The density is a designer's 1 to 10: a value below counts as 1, and a larger one is held
  // at 10 so that a typo cannot stall the frame on millions of dots.
  const float density = static_cast<float>(std::clamp(aimSegmentsDensity, kMinDensity, kMaxDensity));
  const float n = std::nearbyint(Vec2::Distance(start, end) * density);
  // A leg too short for one spacing shows a single dot at its start.
  const float step = n >= 1.0f ? 1.0f / n : std::numeric_limits<float>::infinity();
  for (float t = 0; t <= 1.0f; t += step) {
    GameObject* dot = nullptr;
    while (!dot && reused_ < reusable_.size()) dot = reusable_[reused_++].get();
    if (!dot) dot = pool->GetObject();
    if (!dot) continue;  // the pool is spent: the rest of the guide is still drawn where it can be
    dot->SetActive(true);
    if (auto* r = dot->GetComponent<SpriteRenderer>(); r && aimSegmentSprite) r->sprite = aimSegmentSprite;
    dot->transform().SetPosition(start + (end - start) * t);
    aimSegments.emplace_back(dot);
  }
}

void AimController::ClearAimSegments() {
  for (const Ref<GameObject>& dot : aimSegments)
    if (GameObject* d = dot.get()) d->SetActive(false);
  aimSegments.clear();
  if (LandingPreview* preview = landingPreview.get()) preview->Hide();
}

void AimController::RegisterDumpSection() {
  if (!Engine::Get().FirstTime<struct AimDumpInstalled>()) return;
  Dump::AddSection("aim", [](JsonWriter& w) {
    AimController* aim = Engine::Get().FindObjectOfType<AimController>();
    if (!aim) {
      w.Null();
      return;
    }
    int shown = 0;
    for (const Ref<GameObject>& dot : aim->aimSegments)
      if (dot && dot->activeInHierarchy()) ++shown;
    w.BeginObject();
    w.Key("dots").Int(shown);
    w.Key("landing");
    const LandingPreview* preview = aim->landingPreview.get();
    if (preview && preview->shownCell())
      w.BeginArray().Int(preview->shownCell()->i).Int(preview->shownCell()->j).EndArray();
    else
      w.Null();
    // The hint's launcher angle while it shows (the puzzle HUD's HINT button).
    w.Key("hint");
    const HintButton* hint = Engine::Get().FindObjectOfType<HintButton>();
    if (hint && hint->ShownDegrees()) w.Number(*hint->ShownDegrees());
    else w.Null();
    w.EndObject();
  });
}

}  // namespace bubble
