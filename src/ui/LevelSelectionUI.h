#pragma once
// The level selection screen: a scrollable grid with a button for every built-in level, opened
// at the row of the current level. Escape goes back to the main menu.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace bubble {

class LevelSelectionUI : public eng::Component {
 public:
  eng::Ref<eng::ScrollRect> levelsScrollRect;
  eng::Ref<eng::UIText> levelNameTxt;  // the current level's title; none: not shown
  eng::Ref<eng::UIText> totalStarsTxt;  // "★ 87 / 300": every level's best stars; none: not shown
  eng::Ref<eng::GameObject> levelsList;  // carries the grid layout; its column count is the row length
  eng::Template levelItemPrefab;         // carries a LevelItem
  eng::SpritePtr lockedLvlBG;
  eng::SpritePtr unlockedLvlBG;
  eng::SpritePtr selectedLvlBG;

  void Start() override;
  void Update() override;
  void UpdateLevelsList();
  void ScrollToCurrentLvl();
  void OnLevelClicked(int32_t levelNumber);
  void BackBtn_OnClick();

  // The vertical position (1 the top, 0 the bottom) that shows the current level's row. A
  // list of one row, or of none, opens at the top.
  static float ScrollPositionFor(int32_t currentLevel, int32_t totalLevels, int32_t columns);
  // "★ 87 / 300"
  static std::string TotalStarsText(int32_t stars, int32_t levels);
};

}  // namespace bubble
