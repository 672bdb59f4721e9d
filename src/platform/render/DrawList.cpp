#include "platform/render/DrawList.h"

#include <algorithm>

namespace eng {

void DrawList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
    return a.seq < b.seq;
  });
}

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Background", "Default", "Bubbles", "Effects", "Foreground", "Overlay"};
  return names;
}
}  // namespace

int SortingLayers::IdOf(const std::string& name) {
  const auto& n = LayerNames();
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return static_cast<int>(i);
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == "Default") return static_cast<int>(i);
  return 0;
}
void SortingLayers::Set(std::vector<std::string> names) { LayerNames() = std::move(names); }
const std::vector<std::string>& SortingLayers::Names() { return LayerNames(); }

}  // namespace eng
