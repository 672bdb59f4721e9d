/*
 * Fills one level button from the caller's values; parts that are not set are skipped.
 */
#include "ui/LevelItem.h"

namespace bubble {

void LevelItem::Init(const std::string& levelNumberText, eng::SpritePtr bgSprite, std::function<void()> clickAction) {
  if (bgImage) bgImage->sprite = std::move(bgSprite);
  if (levelNumberTxt) levelNumberTxt->text = levelNumberText;
  if (button) {
    button->onClick.RemoveAllListeners();
    // An empty action leaves the button without a handler.
    if (clickAction) button->onClick.AddListener(std::move(clickAction));
  }
}

}  // namespace bubble
