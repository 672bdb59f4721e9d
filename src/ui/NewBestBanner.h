#pragma once
// "NEW BEST!": the moment a game's score passes the best stored before it, once per game, a
// banner pops over the board with its own sound. The mode hands it the best to beat when the
// game starts; the banner only watches the board's score.
#include <cstdint>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;

class NewBestBanner : public eng::Component {
 public:
  // Set with the scene.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<eng::GameObject> ui;  // the banner, shown while its clip plays
  eng::AnimationClipPtr showClip;
  eng::AudioClipPtr newBestSound;

  // 0 or less: no best stored yet, so nothing to beat (a first game is not a record).
  void SetBestToBeat(int32_t best);
  bool HasShown() const { return shown; }

  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name) override;

 private:
  int32_t bestToBeat = 0;
  bool shown = false;
};

}  // namespace bubble
