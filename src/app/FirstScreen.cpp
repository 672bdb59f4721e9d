#include "app/FirstScreen.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/image/Png.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteLoader.h"

namespace bubble {
using namespace eng;

namespace {
// A part of the first screen covers about this much of it (a full-screen backdrop is a part
// of its own): the pictures' scaled copies are made as their items are first drawn.
constexpr float kPartOfScreen = 0.5f;
// A picture this large (a backdrop) is decoded a band of rows a frame; smaller ones at once.
constexpr long kDecodeInPartsFrom = 200 * 1000;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

float ScreenShare(const DrawItem& d) {
  const float w = d.kind == DrawItem::Kind::Text || d.kind == DrawItem::Kind::Solid ? d.rect.w : d.size.x;
  const float h = d.kind == DrawItem::Kind::Text || d.kind == DrawItem::Kind::Solid ? d.rect.h : d.size.y;
  return w > 0 && h > 0 ? w * h / (kReferenceWidth * kReferenceHeight) : 0.0f;
}
}  // namespace

FirstScreen::FirstScreen(std::unique_ptr<Backend> inner, std::function<void()> shown, double shareSeconds)
    : inner_(std::move(inner)), onShown_(std::move(shown)), share_(shareSeconds) {}

double FirstScreen::NowSeconds() {
  const double now = inner_->NowSeconds();
  if (shown_) return now - behind_;
  if (frozenAt_ < 0) frozenAt_ = now;
  return frozenAt_;
}

FirstScreen::~FirstScreen() = default;

bool FirstScreen::Decode(const Texture& t, double seconds) {
  if (static_cast<long>(t.width()) * t.height() < kDecodeInPartsFrom) {
    t.image();
    return true;
  }
  if (!parts_ || partsOf_ != &t) {
    // The sprite's file stays as it is meanwhile: only sprites still on their way are
    // replaced, and those are not decoded this way.
    file_ = WaitingSpriteFile(t);
    if (!file_) {
      t.image();
      return true;
    }
    partsOf_ = &t;
    parts_ = std::make_unique<PngInParts>(file_->data(), file_->size());
  }
  if (!parts_->Decode(seconds)) return false;
  // A file that does not decode is decoded the usual way, which says what is wrong with it.
  if (!parts_->ok() || !t.TakeDecoded(parts_->Take())) t.image();
  parts_.reset();
  file_.reset();
  partsOf_ = nullptr;
  return true;
}

void FirstScreen::Present(const DrawList& list) {
  if (shown_) {
    inner_->Present(list);
    return;
  }
  // The frame that starts the scene's objects has done its share before it gets here.
  if (!started_) {
    started_ = true;
    return;
  }
  const double start = Seconds();
  // The pictures first, one after another, until this frame has had its share.
  bool worked = false;  // every frame does something, however little its share
  for (const DrawItem& d : list.items()) {
    if (!d.texture || d.texture->decoded()) continue;
    const double left = share_ - (Seconds() - start);
    if ((worked && left <= 0) || !Decode(*d.texture, std::max(left, 0.0))) return;
    worked = true;
  }
  const auto& items = list.items();
  if (drawn_ < items.size() && (!worked || Seconds() - start <= share_)) {
    // Then the next part of the screen over what is drawn already.
    size_t end = drawn_;
    float covered = 0;
    while (end < items.size() && (end == drawn_ || covered < kPartOfScreen)) covered += ScreenShare(items[end++]);
    DrawList part;
    part.clearColor = list.clearColor;
    for (size_t i = 0; i < end; ++i) part.Add(items[i]);
    inner_->Present(part);
    drawn_ = end;
    return;
  }
  if (drawn_ < items.size()) return;  // this frame's share went on the pictures
  inner_->Present(list);
  shown_ = true;
  behind_ = inner_->NowSeconds() - frozenAt_;
  if (onShown_) onShown_();
}

}  // namespace bubble
