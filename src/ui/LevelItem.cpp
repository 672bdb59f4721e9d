/*
 * Dresses one level button, skipping any part that is not set.
 */
#include "ui/LevelItem.h"

namespace bubble {

void LevelItem::Init(const std::string& levelNumberText, eng::SpritePtr bgSprite, std::function<void()> clickAction) {
  if (bgImage) bgImage->sprite = std::move(bgSprite);
  if (levelNumberTxt) levelNumberTxt->text = levelNumberText;
  if (button) {
    // Cleared even when clickAction is empty, so an old handler cannot survive.
    button->onClick.RemoveAllListeners();
    if (clickAction) button->onClick.AddListener(std::move(clickAction));
  }
}

void LevelItem::ShowStars(int32_t earned) {
  for (size_t k = 0; k < stars.size(); ++k) {
    eng::UIImage* star = stars[k].get();
    if (!star) continue;
    star->gameObject()->SetActive(earned >= 0);
    // With earned at 2, stars 0 and 1 are full and star 2 is empty.
    star->sprite = static_cast<int32_t>(k) < earned ? starFull : starEmpty;
  }
}

}  // namespace bubble
