#pragma once
// One button of the level selection: its background, its number and what a press does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class LevelItem : public eng::Component {
 public:
  eng::Ref<eng::UIImage> bgImage;
  eng::Ref<eng::UIText> levelNumberTxt;
  eng::Ref<eng::Button> button;
  // The best stars under the number, left to right; set with the template.
  std::vector<eng::Ref<eng::UIImage>> stars;
  eng::SpritePtr starFull, starEmpty;

  // clickAction becomes the button's only click handler.
  void Init(const std::string& levelNumberText, eng::SpritePtr bgSprite, std::function<void()> clickAction);
  // `earned` of the stars filled in, the rest empty; below 0 no stars at all (a locked level).
  void ShowStars(int32_t earned);
};

}  // namespace bubble
