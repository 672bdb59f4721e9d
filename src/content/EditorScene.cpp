#include "content/EditorScene.h"

#include <string>
#include <vector>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "content/PlayScenes.h"
#include "content/ServiceTemplates.h"
#include "content/UiTemplates.h"
#include "editor/LevelEditor.h"
#include "editor/LevelEditorUI.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIRect.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"
#include "editor/EditorRateTool.h"

namespace bubble {
using namespace eng;
using namespace uiwidgets;

namespace {

// Nine digits always fit a 32-bit level number; the field takes digits and a leading minus
// only, and the editor refuses anything not above 0 before a path is made from it.
constexpr int kLevelDigits = 9;
constexpr float kStripY = 12;
constexpr float kStripH = 116;

constexpr float kToolW = 300;
constexpr float kToolGap = 40;
constexpr float kToolBottom = 24;

// What belongs to editing only: in test play the board moves, the launcher takes the bottom
// of the screen, and the cell hints and the level tools step aside.
class EditModeView : public Component {
 public:
  Ref<LevelEditor> editor;
  std::vector<Ref<GameObject>> editingOnly;
  void LateUpdate() override {
    if (!editor) return;
    for (const Ref<GameObject>& o : editingOnly)
      if (o) o->SetActive(!editor->IsTestMode());
  }
};

// Faint dashed circles mark the cells a bubble may be dropped into (every active row but the
// losing line).
class EditorCellHints : public Component {
 public:
  Ref<BubbleShooterBase> board;
  Ref<GameObject> cells;
  // The board lays out its grid when it starts: the hints follow its cells every frame.
  void LateUpdate() override {
    GameObject* c = cells.get();
    if (!c || !board) return;
    int k = 0;
    for (int32_t i = 0; i < board->numberOfRows - 1; ++i)
      for (int32_t j = 0; j < board->numberOfColumns; ++j, ++k)
        if (k < c->transform().childCount()) c->transform().GetChild(k)->SetPosition(board->GetBubblePosition(i, j));
  }
};

GameObject* AddCellHints(BubbleShooterBase& board) {
  GameObject* root = GameObject::Create("CellHints");
  GameObject* cells = GameObject::Create("Cells", root);
  const SpritePtr sprite = LoadSprite("sprites/editor_cell", kBubblePixelsPerUnit);
  for (int32_t k = 0; k < (board.numberOfRows - 1) * board.numberOfColumns; ++k) {
    auto* r = GameObject::Create("Cell", cells)->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = "Default";
    r->color = Color(1, 1, 1, 0.35f);
  }
  auto* hints = root->AddComponent<EditorCellHints>();
  hints->board = &board;
  hints->cells = cells;
  return cells;
}

// The row of whole-level tools along the bottom, under the palette: every button added is
// laid out again so that the row stays centred.
Button* AddLevelTool(GameObject* row, const char* name, const char* sprite, const char* icon, const char* label) {
  Button* b = IconButton(name, row, sprite, icon, {0.5f, 0.5f}, {0, 0}, {kToolW, kStripH}, label);
  const int n = row->transform().childCount();
  for (int k = 0; k < n; ++k)
    if (auto* rect = row->transform().GetChild(k)->gameObject()->GetComponent<UIRect>())
      rect->anchoredPosition.x = (static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f) * (kToolW + kToolGap);
  return b;
}

// One size for every label of the strip, clear of the buttons' rounded ends; a label too
// long for its button would shrink.
constexpr float kLabelInset = 24;
constexpr float kLabelSize = 32;

Button* StripButton(const char* name, GameObject* canvas, const char* sprite, const char* label, float x, float w) {
  Button* b = LabelButton(name, canvas, sprite, label, {0, 0}, {x, kStripY}, {w, kStripH});
  if (GameObject* l = b->gameObject()->transform().Find("Label")->gameObject()) {
    if (auto* t = l->GetComponent<UIText>()) t->fontSize = kLabelSize;
    if (auto* rect = l->GetComponent<UIRect>()) rect->sizeDelta.x = w - 2 * kLabelInset;
  }
  return b;
}

InputField* LevelNumberField(GameObject* canvas, float x, float w) {
  GameObject* box = Image("LevelNumberField", canvas, "sprites/popup_panel", 64, {0, 0}, {x, kStripY}, {w, kStripH});
  box->GetComponent<UIImage>()->borderScale = 0.6f;
  Text("Caption", box, "LEVEL", 26, Color::FromBytes(90, 110, 160), {0.5f, 0}, {0, 9}, {w - 20, 32});
  UIText* text = Text("Text", box, "1", 50, InkColor(), {0.5f, 0}, {0, 40}, {w - 24, 64});
  text->wrap = false;
  text->minFontScale = 0.35f;  // the longest number shrinks, whole, rather than losing digits
  UIText* placeholder = Text("Placeholder", box, "#", 50, Color::FromBytes(90, 110, 160, 140), {0.5f, 0}, {0, 40},
                             {w - 24, 64});
  auto* field = box->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = placeholder;
  field->contentType = InputField::ContentType::IntegerNumber;
  field->characterLimit = kLevelDigits;
  field->SetTextWithoutNotify("1");  // the editor starts at level 1
  return field;
}

}  // namespace

void BuildLevelEditorScene() {
  Engine& e = Engine::Get();
  AddBoardSceneBasics();
  BubbleShooterBase* board = BuildBoardScene();
  AddLosingLine(*board);
  AddLauncherToBoard(board);

  e.BeginBuild();
  GameObject* canvas = GameObject::Create("LevelEditorUI");
  canvas->AddComponent<Canvas>()->sortingOrder = 10;

  // The top strip above the board's top wall: home, the level number, then the operations.
  GameObject* home = Image("HomeBtn", canvas, "sprites/button_round", 0, {0, 0}, {20, kStripY}, {kStripH, kStripH});
  home->GetComponent<UIImage>()->color = Color::FromBytes(255, 160, 40);
  Image("Icon", home, "sprites/icon_home", 0, {0.5f, 0.5f}, {0, -3}, {62, 62});
  home->AddComponent<Button>()->onClick.AddListener([] {
    PlayButtonClick();
    if (LevelLoader* loader = LevelLoader::Instance()) loader->GoToMainMenu();
  });
  InputField* field = LevelNumberField(canvas, 144, 146);
  Button* load = StripButton("LoadBtn", canvas, "sprites/button_blue", "LOAD", 300, 156);
  Button* save = StripButton("SaveBtn", canvas, "sprites/button_green", "SAVE", 466, 156);
  Button* test = StripButton("TestBtn", canvas, "sprites/button_orange", "TEST", 632, 252);
  Button* clear = StripButton("ClearBtn", canvas, "sprites/button_red", "CLEAR", 894, 170);

  GameObject* tools = GameObject::Create("LevelTools", canvas);
  tools->AddComponent<UIRect>()->Place({0.5f, 1}, {0, -kToolBottom}, {1040, kStripH});
  Button* del = AddLevelTool(tools, "DeleteBtn", "sprites/button_red", "icon_trash", "DELETE");
  Button* rate = AddLevelTool(tools, "RateBtn", "sprites/button_blue", "icon_star", "RATE");

  GameObject* editorObj = GameObject::Create("LevelEditor");
  auto* editor = editorObj->AddComponent<LevelEditor>();
  editor->bubbleShooterBase = board;
  editor->canvas = canvas;
  auto* ui = canvas->AddComponent<LevelEditorUI>();
  ui->levelEditor = editor;
  auto* view = canvas->AddComponent<EditModeView>();
  view->editor = editor;
  view->editingOnly = {AddCellHints(*board), tools};
  ui->testBtnTxt = test->gameObject()->transform().Find("Label")->gameObject()->GetComponent<UIText>();

  Ref<LevelEditorUI> r(ui);
  load->onClick.AddListener([r] { if (r) r->LoadBtn_OnClick(); });
  save->onClick.AddListener([r] { if (r) r->SaveBtn_OnClick(); });
  test->onClick.AddListener([r] { if (r) r->TestBtn_OnClick(); });
  clear->onClick.AddListener([r] { if (r) r->ClearBubblesBtn_OnClick(); });
  del->onClick.AddListener([r] { if (r) r->DeleteBtn_OnClick(); });
  // The solver rates in a child process; the browser has none, so there the button is shown off.
  auto* rater = canvas->AddComponent<EditorRateTool>();
  rater->levelEditor = editor;
  Ref<EditorRateTool> rt(rater);
  rate->onClick.AddListener([rt] { if (rt) rt->RateBtn_OnClick(); });
  field->onValueChanged.Add(ui, [r](const std::string& value) {
    if (r) r->LevelNumberField_OnValueChanged(value);
  });
  e.EndBuild();
}

}  // namespace bubble
