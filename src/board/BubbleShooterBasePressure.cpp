// Board pressure and the end of a game: moving the board down, pushing a row in at the top,
// the game-over check with its timeline, the warning shake, edit mode and the HUD hooks.
#include "board/BubbleShooterBase.h"
#include "board/ObjectShaker.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/AudioManager.h"
#include "services/Haptics.h"

namespace bubble {

using namespace eng;

namespace {
constexpr float kGameOverFallDelay = 1.0f;
constexpr float kGameOverPanelDelay = 1.0f;  // after the falls start
constexpr float kShakeStrength = 0.03f;
constexpr int kShakeInterval = 2;
}  // namespace

void BubbleShooterBase::ShiftBubblesDown() {
  // With one active row left the losing line would have to leave the grid; the modes never
  // get here (a bubble on that row has ended the game), so refuse rather than lose the grid.
  if (numberOfRows <= 1) {
    Log::Error("The board cannot move down: it has only one active row left.");
    return;
  }
  numberOfRows -= 1;
  firstBubblePosition.y -= rowHeight;
  if (GameObject* top = topBoundary.get()) {
    const Vec2 p = top->transform().position();
    top->transform().SetPosition({p.x, p.y - rowHeight});
  }
  UpdateBubblePositions();
  PlayBoardSound(shiftBubblesDownSound);
  CheckForGameOver();
}

void BubbleShooterBase::AddBubblesAtTop() {
  // A new row takes its colours from the board; an empty board has none to give (the modes
  // only add a row after a miss, which leaves the missed bubble on the board).
  if (GetRemainingColors().empty()) {
    Log::Error("No row can be added to an empty board.");
    return;
  }
  for (int32_t r = numberOfRows - 1; r >= 1; --r)
    for (int32_t j = 0; j < numberOfColumns; ++j) {
      const Bubble* above = GetBubbleAt(r - 1, j);
      SetBubbleType(GetBubbleAt(r, j), above ? above->BubbleType() : -1);
    }
  const std::vector<int32_t> colors = GetRemainingColors();
  if (!colors.empty())
    for (int32_t j = 0; j < numberOfColumns; ++j)
      SetBubbleType(GetBubbleAt(0, j), colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))]);
  rowOffset = rowOffset == 0 ? 1 : 0;
  UpdateBubblePositions();
  PlayBoardSound(shiftBubblesDownSound);
  CheckForGameOver();
}

bool BubbleShooterBase::CheckForGameOver() {
  const int32_t losingLine = numberOfRows - 1;
  bool occupied = false;
  for (int32_t j = 0; j < numberOfColumns && !occupied; ++j)
    if (const Bubble* b = GetBubbleAt(losingLine, j); b && b->BubbleType() >= 0) occupied = true;
  if (!occupied) return false;

  isGameOver = true;
  GameOver();
  haptics::Lost();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBGMusic();
  Ref<BubbleShooterBase> self(this);
  StartTask(DelayedActionCo(kGameOverFallDelay, [self] {
    if (!self) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGameOverSound();
    self->KillAllBubbles();
    self->StartTask(self->DelayedActionCo(kGameOverPanelDelay, [self] {
      if (self) self->EndPanelDue(false);
    }));
  }));
  return true;
}

// Both go over every row the grid was built with, not only the active ones: a row that left
// the active range when the board moved down may still hold bubbles on a crafted level (one
// that starts with a bubble on the losing line), and they must not stay behind on screen.
void BubbleShooterBase::KillAllBubbles() {
  for (const auto& row : bubbles)
    for (const Ref<Bubble>& cell : row)
      if (Bubble* b = cell.get(); b && b->BubbleType() >= 0) {
        b->SetBubbleSprite(gameOverBubbleSprite);
        DropBubble(b);
      }
}

void BubbleShooterBase::DropAllBubbles() {
  for (const auto& row : bubbles)
    for (const Ref<Bubble>& cell : row)
      if (Bubble* b = cell.get(); b && b->BubbleType() >= 0) DropBubble(b);
}

void BubbleShooterBase::ShakeBubblesUntil(std::function<bool()> until) {
  if (ObjectShaker* shaker = objectShaker.get()) shaker->Shake(bubblesHolder, std::move(until), kShakeStrength, kShakeInterval, nullptr);
}

void BubbleShooterBase::SetEditMode(bool on) {
  editMode = on;
  if (GameObject* p = player.get()) p->SetActive(!on);
  if (on) {
    StopPlay();
    if (Bubble* pb = playerBubble.get()) pb->gameObject()->SetActive(false);
    if (Bubble* nb = nextBubble.get()) nb->gameObject()->SetActive(false);
  } else {
    SetNextBubbles(true);
  }
}

}  // namespace bubble
