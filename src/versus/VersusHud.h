#pragma once
// The HUD of a versus match: for each board its player's name, score, rounds won and the
// bubbles waiting to join it, kept beside the board wherever the layout puts it; the round's
// banner ("ROUND 2", who took the round) and, once the match is decided, the result panel
// with REMATCH and HOME. (Back pauses: VersusPause.)
#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "versus/VersusLayout.h"
#include "versus/VersusMatch.h"

namespace bubble {

// "PLAYER 1", "PLAYER 2", "CPU EASY", "CPU NORMAL", "CPU HARD".
std::string VersusSideName(VersusSeat seat);

class VersusHud : public eng::Component {
 public:
  struct SideTexts {
    eng::Ref<eng::UIText> name, score, rounds, incoming;
  };
  eng::Ref<VersusMatch> match;
  eng::Ref<VersusLayout> layout;
  std::array<SideTexts, 2> sides;
  eng::Ref<eng::GameObject> banner;  // the panel between rounds
  eng::Ref<eng::UIText> bannerText;
  eng::Ref<eng::GameObject> result;  // the result panel
  eng::Ref<eng::UIText> resultText;

  void LateUpdate() override;

 private:
  void Place(int32_t k, eng::Vec2 topLeft, float width);
  // What each side's texts say now.
  struct Shown {
    VersusSeat seat = VersusSeat::Player;
    int32_t score = 0, wins = 0, incoming = 0;
    bool set = false;
    bool operator==(const Shown&) const = default;
  };
  std::array<Shown, 2> shown_{};
};

}  // namespace bubble
