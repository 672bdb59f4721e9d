#include "content/DumpSections.h"

#include <map>
#include <string>
#include <vector>

#include "platform/app/Dump.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"

namespace bubble {
using namespace eng;

namespace {
// Panels and popups keep their visible root in a child named after them ("PausePanel" ...);
// a screen counts as shown while that root is active. The names end in "Panel" or "Popup".
bool IsPanelRoot(const GameObject& o) {
  const std::string& n = o.name;
  auto ends = [&n](const char* s) {
    std::string suffix(s);
    return n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return ends("Panel") || ends("Popup");
}
}  // namespace

void RegisterUiDumpSection() {
  Dump::AddSection("ui", [](JsonWriter& w) {
    w.BeginObject();
    w.Key("active").BeginArray();
    for (const auto& o : Engine::Get().objects())
      if (!o->destroyed() && o->activeInHierarchy() && IsPanelRoot(*o)) w.String(o->name);
    w.EndArray();
    // Later labels of the same name overwrite earlier ones: names are unique per screen.
    std::map<std::string, std::string> texts;
    for (UIText* t : Engine::Get().FindObjectsOfType<UIText>())
      if (t->enabled()) texts[t->gameObject()->name] = t->text;
    w.Key("texts").BeginObject();
    for (auto& [k, v] : texts) w.Key(k).String(v);
    w.EndObject();
    w.EndObject();
  });
}

}  // namespace bubble
