// Leaving play for the editor: a test game may be in the middle of anything (a shot in
// flight, a group bursting, bubbles falling, a reload, the game-over timeline, the warning
// shake). All of it is the board's own tasks; left running, it would go on over the layout the
// designer gets back, and a save would write its leftovers.
#include "board/BubbleShooterBase.h"
#include "board/ObjectPooler.h"
#include "board/ObjectShaker.h"
#include "platform/anim/Animation.h"

namespace bubble {

using namespace eng;

void BubbleShooterBase::StopPlay() {
  StopAllTasks();
  if (ObjectShaker* shaker = objectShaker.get()) shaker->StopShaking();
  bubblesDropped = 0;

  // Every allocated cell, also rows a move down took out of the active range.
  for (const auto& row : bubbles)
    for (const Ref<Bubble>& ref : row) {
      Bubble* b = ref.get();
      if (!b) continue;
      b->IsMoving = false;
      b->CancelDrop();
      b->IsProcessed = false;
      b->IsRemoved = false;
      b->SetSpriteSortingLayer("Bubbles");
      // The colour's own sprite again, over a grey game-over one.
      SetBubbleType(b, b->BubbleType());
      b->transform().SetPosition(GetBubblePosition(b->IndexI, b->IndexJ));
    }

  auto park = [](Bubble* b, Animation* anim, const Ref<GameObject>& spot) {
    if (!b) return;
    if (anim) anim->Stop();
    b->IsMoving = false;
    b->transform().SetRotation(0);
    if (spot) b->transform().SetPosition(spot->transform().position());
  };
  park(playerBubble.get(), playerBubbleAnim.get(), playerBubbleSpawnPoint);
  park(nextBubble.get(), nextBubbleAnim.get(), nextBubbleSpawnPoint);

  // Effects whose switch-off timers were just stopped go back now.
  if (ObjectPooler* pool = bubbleBurstFXPooler.get())
    for (const Ref<GameObject>& fx : pool->pooledObjects)
      if (fx) fx->SetActive(false);
  for (const Ref<GameObject>& fx : comboFXList)
    if (fx) fx->SetActive(false);
}

}  // namespace bubble
