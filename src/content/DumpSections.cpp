/*
 * Adds three sections to the state dump: the level catalogue, the player's progress and what the
 * screen shows. Registration only stores callbacks; each one looks up the loader, panels and
 * labels when it runs, so the output follows whatever scene is current. The panel list is also
 * available on its own through ShownPanelNames.
 */
#include "content/DumpSections.h"

#include <map>
#include <string>
#include <vector>

#include "levels/LevelLoader.h"
#include "platform/app/Dump.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "services/PopupManager.h"
#include "services/Progress.h"
#include "ui/FPSDisplay.h"
#include "ui/GamePanel.h"
#include "ui/ModeSelectionUI.h"
#include "ui/PauseUI.h"
#include "ui/SettingsUI.h"

namespace bubble {
using namespace eng;

namespace {
// A panel counts as shown while its visible root is active; the name listed is the panel's
// object name (the one scripts and tests know it by).
template <class Panel>
void AddShownPanels(std::vector<std::string>& names) {
  // The search includes inactive objects, and the check on the visible root then decides. A panel
  // without a root is skipped.
  for (Panel* p : Engine::Get().FindObjectsOfType<Panel>(true))
    if (p->ui && p->ui->activeInHierarchy()) names.push_back(p->gameObject()->name);
}
}  // namespace

// The order is fixed by the calls below, not by what lies on top, and an open popup comes last
// under the popup object's own name.
std::vector<std::string> ShownPanelNames() {
  std::vector<std::string> names;
  AddShownPanels<PauseUI>(names);
  AddShownPanels<GameWinUI>(names);
  AddShownPanels<GameOverUI>(names);
  AddShownPanels<SettingsUI>(names);
  AddShownPanels<ModeSelectionUI>(names);
  if (PopupManager* pm = PopupManager::Instance())
    if (pm->popup && pm->popup->activeInHierarchy()) names.push_back(pm->popup->name);
  return names;
}

void RegisterUiDumpSection() {
  Dump::AddSection("catalogue", [](JsonWriter& w) {
    w.BeginObject();
    // A scene without a loader still writes every key, with zeros and false, so readers can rely
    // on the keys being there.
    LevelLoader* loader = LevelLoader::Instance();
    w.Key("levelToStart").Int(loader ? loader->levelToStart : 0);
    w.Key("totalLevels").Int(loader ? loader->TotalLevels() : 0);
    w.Key("playingFile").Bool(loader && loader->IsPlayingFile());
    w.EndObject();
  });
  Dump::AddSection("progress", [](JsonWriter& w) {
    LevelLoader* loader = LevelLoader::Instance();
    Progress::WriteDump(w, loader ? loader->TotalLevels() : 0);
  });
  Dump::AddSection("ui", [](JsonWriter& w) {
    w.BeginObject();
    w.Key("active").BeginArray();
    for (const std::string& name : ShownPanelNames()) w.String(name);
    w.EndArray();
    // Later labels of the same name overwrite earlier ones: names are unique per screen.
    std::map<std::string, std::string> texts;
    for (UIText* t : Engine::Get().FindObjectsOfType<UIText>())
      if (t->enabled()) texts[t->gameObject()->name] = t->text;
    // The frame-time displays go in after the labels, so on an equal name their text wins.
    for (FPSDisplay* f : Engine::Get().FindObjectsOfType<FPSDisplay>())
      if (!f->shownText.empty()) texts[f->gameObject()->name] = f->shownText;
    w.Key("texts").BeginObject();
    // The map hands out its entries sorted by name, so their order does not depend on the order in
    // which the labels were found.
    for (auto& [k, v] : texts) w.Key(k).String(v);
    w.EndObject();
    w.EndObject();
  });
}

}  // namespace bubble
