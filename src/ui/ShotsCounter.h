#pragma once
// The small counter beside the launcher: how many shots are left before the board comes down
// (or, in survival, before a row comes in), as the mode's rules count them on the board. It
// turns amber at 2 and red at 1, with a short warning sound on reaching 1. With reduced
// motion the board's shake is still, so at 1 the counter pulses in colour and the board's
// edges take a red tint instead: the same warning without anything moving.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class BubbleShooterBase;

class ShotsCounter : public eng::Component {
 public:
  // Set with the scene.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<eng::GameObject> ui;  // the badge, shown while a rule counts
  eng::Ref<eng::UIImage> badge;
  eng::Ref<eng::UIText> numberTxt;
  eng::Ref<eng::GameObject> edgeTint;  // the board's tinted edges, shown for the last shot
  std::vector<eng::Ref<eng::UIImage>> edgeBars;
  eng::AudioClipPtr warningSound;

  void Update() override;

  // The badge's colour for a count: calm above 2, amber at 2, red at 1.
  static eng::Color ColourFor(int32_t shots);

 private:
  int32_t shown = -1;
};

}  // namespace bubble
