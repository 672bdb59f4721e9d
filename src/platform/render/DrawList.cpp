#include "platform/render/DrawList.h"

#include <algorithm>

namespace eng {

void DrawList::Sort() {
  // Items are large (a text, a clip...): sort small keys, and move each item at most once,
  // none at all when the list is already in order (most frames, once a scene settles).
  order_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) order_[i] = {items_[i].sortKey, items_[i].seq, i};
  auto before = [](const Order& a, const Order& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; };
  if (std::is_sorted(order_.begin(), order_.end(), before)) return;
  std::sort(order_.begin(), order_.end(), before);  // seq is unique: the order is total
  sorted_.clear();
  sorted_.reserve(items_.size());
  for (const Order& o : order_) sorted_.push_back(std::move(items_[o.index]));
  items_.swap(sorted_);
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
