#pragma once
// One bubble piece: a sprite that knows its grid cell, its type code and how to fall.
// An empty cell is a Bubble of type -1 whose object is switched off, so filling and emptying
// cells never creates or destroys objects.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace bubble {

class Bubble : public eng::Component {
 public:
  Bubble() = default;
  // The template's stored type code; a negative one makes the bubble start hidden.
  explicit Bubble(int32_t initialType) : bubbleType(initialType) {}

  int32_t IndexI = 0;
  int32_t IndexJ = 0;

 private:
  int32_t bubbleType = -1;
  static inline uint64_t typeChanges_ = 0;

 public:
  bool IsMoving = false;

 private:
  bool isDropping = false;
  float bubbleWidth = 0;
  float bubbleHeight = 0;

 public:
  bool IsProcessed = false;
  bool IsRemoved = false;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;  // set by the template

  int32_t BubbleType() const { return bubbleType; }
  bool IsDropping() const { return isDropping; }
  float BubbleWidth() const { return bubbleWidth; }
  float BubbleHeight() const { return bubbleHeight; }

  void Awake() override;

  void SetBubbleType(int32_t type, const eng::SpritePtr& bubbleSprite);
  // Counts every change of any bubble's type: one that reads whole boards (a versus match's
  // look at a board before each shot lands) knows when nothing changed since its last look.
  static uint64_t TypeChanges() { return typeChanges_; }
  void SetBubbleSprite(const eng::SpritePtr& sprite);
  void SetSpriteSortingLayer(const std::string& layerName);
  void SetSpriteSortingOrder(int order);
  eng::SpriteRenderer* GetBubbleRenderer() const { return spriteRenderer.get(); }

  // Moves the bubble to dropPosition at dropSpeed (game time), then runs postDropAction.
  // The board starts it on itself so that it lives as long as the board.
  eng::Task DropCo(eng::Vec2 dropPosition, float dropSpeed, std::function<void()> postDropAction);
  // The board stopped the fall's task (the editor leaving a test game): the bubble no longer
  // counts as falling, so a later drop is not refused.
  void CancelDrop() { isDropping = false; }
};

}  // namespace bubble
