/*
 * Shows the state of a two-board match on screen, reading the match, the layout and the camera
 * once a frame and changing none of them. LateUpdate first rewrites the texts of a side whose
 * values differ from those last shown, then works out where both blocks of text go, and last
 * switches the banner and the result panel by the match's phase. Without a match or a main camera
 * it does nothing that frame.
 */
#include "versus/VersusHud.h"

#include "board/BubbleShooterBase.h"
#include "platform/render/Camera.h"
#include "platform/render/Surface.h"
#include "platform/ui/UIRect.h"

namespace bubble {

using namespace eng;

namespace {

void SetText(const Ref<UIText>& t, const std::string& s) {
  if (UIText* text = t.get(); text && text->text != s) text->text = s;
}

void PlaceAt(const Ref<UIText>& t, Vec2 at, float width) {
  if (UIText* text = t.get())
    if (auto* r = text->GetComponent<UIRect>()) {
      r->anchoredPosition = at;
      // Only the width is replaced; the height the rect already has is kept.
      r->sizeDelta = {width, r->sizeDelta.y};
    }
}

std::string Rounds(int32_t wins) { return "ROUNDS " + std::to_string(wins); }

}  // namespace

std::string VersusSideName(VersusSeat seat) {
  switch (seat) {
    case VersusSeat::Player: return "PLAYER 1";
    case VersusSeat::Player2: return "PLAYER 2";
    case VersusSeat::CpuEasy: return "CPU EASY";
    case VersusSeat::CpuNormal: return "CPU NORMAL";
    case VersusSeat::CpuHard: return "CPU HARD";
  }
  return "";
}

// The lines go down from topLeft in screen pixels. Callers pass a corner 222 above the wall's top:
// with the wall at y 500 the block starts at 278 and the incoming line at 440, 60 pixels clear of
// the wall.
void VersusHud::Place(int32_t k, Vec2 topLeft, float width) {
  const SideTexts& t = sides[static_cast<size_t>(k)];
  PlaceAt(t.name, topLeft, width);
  PlaceAt(t.score, topLeft + Vec2{0, 62}, width);
  PlaceAt(t.rounds, topLeft + Vec2{0, 112}, width);
  PlaceAt(t.incoming, topLeft + Vec2{0, 162}, width);
}

void VersusHud::LateUpdate() {
  const VersusMatch* m = match.get();
  const Camera* cam = Camera::main();
  if (!m || !cam) return;
  for (size_t k = 0; k < 2; ++k) {
    const VersusSide& s = m->sides[k];
    const SideTexts& t = sides[k];
    // The texts are made again only when what they say changed (not every frame).
    const Shown now{s.seat, s.board ? s.board->Score() : 0, s.wins, s.incoming, true};
    // An entry not filled yet has `set` false, so the first frame writes the texts even when seat,
    // score, wins and incoming all equal their defaults.
    if (shown_[k] == now) continue;
    shown_[k] = now;
    SetText(t.name, VersusSideName(s.seat));
    SetText(t.score, "SCORE " + std::to_string(now.score));
    SetText(t.rounds, Rounds(s.wins));
    SetText(t.incoming, s.incoming > 0 ? "INCOMING " + std::to_string(s.incoming) : "");
  }
  // Over each board in a landscape layout; in a portrait one the main board's at the left of
  // the band above it and the other's beside its miniature.
  const VersusLayout* l = layout.get();
  const float wallTop = 4.3f;
  if (!l || l->Landscape()) {
    for (int32_t k = 0; k < 2; ++k) {
      const float centre = k == 0 ? -VersusLayout::kBoardCentre : VersusLayout::kBoardCentre;
      const Vec2 corner = cam->WorldToScreenPoint({centre - 2.6f, wallTop});
      // The width is the screen distance across 5.2 world units, so it follows the camera's zoom.
      Place(k, {corner.x, corner.y - 222}, cam->WorldToScreenPoint({centre + 2.6f, 0}).x - corner.x);
    }
  } else {
    const int32_t main = l->mainSide;
    const float band = cam->WorldToScreenPoint({0, wallTop}).y;
    // The blocks span x 40 to 380 and 390 to 720, so they stay 10 pixels apart.
    Place(main, {40, band - 222}, 340);
    Place(1 - main, {390, band - 222}, 330);
  }

  // The panels between rounds and at the end.
  const bool between = m->phase == VersusMatch::Phase::Intro || m->phase == VersusMatch::Phase::RoundOver;
  // A deciding round goes straight to MatchOver, so the banner is hidden there and the result
  // panel shows alone.
  if (GameObject* b = banner.get(); b && b->activeSelf() != between) b->SetActive(between);
  if (between) {
    if (m->phase == VersusMatch::Phase::Intro)
      SetText(bannerText, "ROUND " + std::to_string(m->round));
    else if (m->roundWinner >= 0)
      SetText(bannerText, VersusSideName(m->sides[static_cast<size_t>(m->roundWinner)].seat) + "\nTAKES THE ROUND");
  }
  const bool over = m->phase == VersusMatch::Phase::MatchOver;
  if (GameObject* r = result.get(); r && r->activeSelf() != over) r->SetActive(over);
  if (over && m->winner >= 0) SetText(resultText, VersusSideName(m->sides[static_cast<size_t>(m->winner)].seat) + "\nWINS THE MATCH");
}

}  // namespace bubble
