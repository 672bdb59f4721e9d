#pragma once
// The editor's panel: the level number field and the load, save, test, clear and delete
// buttons. It forwards to the editor and keeps the test button's label in step with test play,
// also when a test game ends by itself.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class LevelEditor;

class LevelEditorUI : public eng::Component {
 public:
  // Set with the scene.
  eng::Ref<LevelEditor> levelEditor;
  eng::Ref<eng::UIText> testBtnTxt;

  void LoadBtn_OnClick();
  void SaveBtn_OnClick();
  void LevelNumberField_OnValueChanged(const std::string& value);
  void TestBtn_OnClick();
  void ClearBubblesBtn_OnClick();
  void DeleteBtn_OnClick();

  void LateUpdate() override;

  // A decimal 32-bit integer with optional surrounding white space and one leading sign;
  // anything else (empty, letters, a path, out of range) is 0, which the editor refuses.
  static int32_t ParseLevelNumber(const std::string& value);
};

}  // namespace bubble
