#include "ui/ShotsCounter.h"

#include <cmath>
#include <string>

#include "board/BubbleShooterBase.h"
#include "platform/anim/Motion.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace bubble {

using namespace eng;

namespace {
constexpr float kPulsePerSecond = 2.5f;
constexpr float kEdgeAlphaLow = 0.35f, kEdgeAlphaHigh = 0.8f;
}  // namespace

Color ShotsCounter::ColourFor(int32_t shots) {
  if (shots <= 1) return Color::FromBytes(226, 60, 70);
  if (shots == 2) return Color::FromBytes(245, 160, 20);
  return Color::FromBytes(56, 88, 170);
}

void ShotsCounter::Update() {
  const BubbleShooterBase* board = bubbleShooterBase.get();
  const int32_t shots = board && board->HasShotsToCome() ? board->shotsBeforeMove : -1;
  if (GameObject* root = ui.get()) root->SetActive(shots >= 0);
  if (shots != shown) {
    // Counting down onto the last shot warns once; a level that starts at 1 (every miss
    // moves the board) has nothing to count down and stays quiet.
    if (shots == 1 && shown > 1 && warningSound)
      if (AudioSource* src = GetComponent<AudioSource>()) src->PlayOneShot(warningSound);
    shown = shots;
    if (UIText* t = numberTxt.get()) t->text = shots >= 0 ? std::to_string(shots) : "";
  }
  // The pulse stands still with the game (a pause), like the shake it stands in for.
  const bool lastShot = shots == 1;
  const bool tinted = lastShot && Motion::Reduced();
  const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(Time::time()) * kPulsePerSecond * 6.2831853f);
  if (UIImage* b = badge.get()) {
    Color c = ColourFor(shots);
    if (tinted) c = Color::Lerp(c, Color::FromBytes(255, 190, 190), wave * 0.6f);
    b->color = c;
  }
  if (GameObject* edge = edgeTint.get()) edge->SetActive(tinted);
  if (tinted)
    for (const Ref<UIImage>& bar : edgeBars)
      if (UIImage* img = bar.get()) img->color.a = kEdgeAlphaLow + (kEdgeAlphaHigh - kEdgeAlphaLow) * wave;
}

}  // namespace bubble
