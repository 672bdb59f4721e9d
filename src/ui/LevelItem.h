#pragma once
// One button of the level selection: its background, its number and what a press does.
#include <functional>
#include <string>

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

  // clickAction becomes the button's only click handler.
  void Init(const std::string& levelNumberText, eng::SpritePtr bgSprite, std::function<void()> clickAction);
};

}  // namespace bubble
