/*
 * Keeps a bubble's type code, picture and visibility in step, and moves a falling bubble over
 * several frames. A negative type switches the object off, and any other type set later switches
 * the same object on again.
 */
#include "board/Bubble.h"

#include "platform/core/Engine.h"

namespace bubble {

using namespace eng;

void Bubble::Awake() {
  ++typeChanges_;  // a new bubble, with its type
  // Measured once, before a negative type hides the object; a later change of sprite leaves these
  // sizes alone.
  if (SpriteRenderer* r = spriteRenderer.get()) {
    Bounds b = r->bounds();
    bubbleWidth = b.size.x;
    bubbleHeight = b.size.y;
  }
  if (bubbleType < 0) gameObject()->SetActive(false);
}

void Bubble::SetBubbleType(int32_t type, const SpritePtr& bubbleSprite) {
  bubbleType = type;
  ++typeChanges_;
  if (type < 0) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  // Without a sprite the bubble takes the new type but keeps its old picture.
  if (bubbleSprite)
    if (SpriteRenderer* r = spriteRenderer.get()) r->sprite = bubbleSprite;
}

void Bubble::SetBubbleSprite(const SpritePtr& sprite) {
  SpriteRenderer* r = spriteRenderer.get();
  if (r && sprite) r->sprite = sprite;
}

void Bubble::SetSpriteSortingLayer(const std::string& layerName) {
  if (SpriteRenderer* r = spriteRenderer.get()) r->sortingLayerName = layerName;
}

void Bubble::SetSpriteSortingOrder(int order) {
  if (SpriteRenderer* r = spriteRenderer.get()) r->sortingOrder = order;
}

Task Bubble::DropCo(Vec2 dropPosition, float dropSpeed, std::function<void()> postDropAction) {
  // The task runs on the board, so the bubble may in principle go first (scene unload).
  Ref<Bubble> self(this);
  self->isDropping = true;
  // Checked again after every wait, since the bubble may be gone by then. The fall ends within 0.1
  // of the target, without snapping onto it.
  while (self && Vec2::Distance(self->transform().position(), dropPosition) > 0.1f) {
    Transform& t = self->transform();
    t.SetPosition(mathf::MoveTowards(t.position(), dropPosition, dropSpeed * Time::deltaTime()));
    co_await WaitForEndOfFrame{};
  }
  if (!self) co_return;
  self->isDropping = false;
  if (postDropAction) postDropAction();
}

}  // namespace bubble
