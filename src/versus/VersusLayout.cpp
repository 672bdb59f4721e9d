/*
 * Arranges the camera, the surface width and the miniature for the output's shape, and draws that
 * miniature from a board's cells. VersusLayout acts on the first frame and then only when the
 * output turns between landscape and portrait; it sets the miniature's scale and place and hides
 * it in landscape. BoardMiniature reads these each time it renders, mapping the board's world
 * coordinates into its own small frame.
 */
#include "versus/VersusLayout.h"

#include <algorithm>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "platform/render/Camera.h"
#include "platform/render/Surface.h"

namespace bubble {

using namespace eng;

void BoardMiniature::Render(RenderContext& ctx) {
  const BubbleShooterBase* b = board.get();
  if (!b) return;
  const float ppu = ctx.camera.PixelsPerUnit();
  const Vec2 centre = ctx.camera.WorldToScreenPoint(transform().position());
  // The board's own frame: from its left wall's inner face to its right one, the top wall to
  // below the launcher.
  const float left = b->firstBubblePosition.x - b->bubbleWidth * 0.5f;
  const float width = b->bubbleWidth * (static_cast<float>(b->numberOfColumns) + 0.5f);
  // One row height is added for each row that numberOfRows is below initialRows: with 12 and 10,
  // the frame's top lies two rows above the first row's upper edge.
  const float top = b->firstBubblePosition.y + b->bubbleWidth * 0.5f +
                    b->rowHeight * static_cast<float>(b->initialRows - b->numberOfRows);
  const float height = b->rowHeight * static_cast<float>(b->initialRows) + b->bubbleWidth * 2.2f;
  const float s = scale * ppu;
  const Vec2 origin{centre.x - width * 0.5f * s, centre.y - height * 0.5f * s};
  // World y grows upwards and screen y downwards, hence `top - world.y`; x is measured from the
  // left wall.
  auto toScreen = [&](Vec2 world) { return Vec2{origin.x + (world.x - left) * s, origin.y + (top - world.y) * s}; };
  const int64_t key = DrawList::Key(SortingLayers::IdOf("Overlay"), 0);

  DrawItem frame;
  frame.kind = DrawItem::Kind::Solid;
  frame.color = Color(0.03f, 0.04f, 0.1f, 0.85f);
  frame.rect = {origin.x - 6, origin.y - 6, width * s + 12, height * s + 12};
  frame.sortKey = key;
  ctx.list.Add(frame);
  DrawItem line = frame;
  line.color = Color(0.9f, 0.3f, 0.3f, 0.8f);
  // Half a row above the centre of the last active row, which is that row's upper edge.
  const float lineY = toScreen({0, b->GetBubblePosition(b->numberOfRows - 1, 0).y + b->rowHeight * 0.5f}).y;
  line.rect = {origin.x, lineY, width * s, 2};
  ctx.list.Add(line);

  auto bubble = [&](const Bubble* piece, Vec2 world) {
    const int32_t type = piece ? piece->BubbleType() : -1;
    // An empty cell comes in as a null piece and gets type -1, so it ends here, as does a type
    // without a sprite.
    if (type < 0 || static_cast<size_t>(type) >= b->bubbleSprites.size() || !b->bubbleSprites[type]) return;
    const Sprite& sprite = *b->bubbleSprites[static_cast<size_t>(type)];
    if (!sprite.texture()) return;
    DrawItem d;
    d.texture = sprite.texture().get();
    d.src = sprite.rect();
    d.pos = toScreen(world);
    d.size = {b->bubbleWidth * s, b->bubbleWidth * s};
    d.color = Color::White();
    // Key 1 puts the bubbles over the frame and the line, which share key 0.
    d.sortKey = DrawList::Key(SortingLayers::IdOf("Overlay"), 1);
    ctx.list.Add(std::move(d));
  };
  for (int32_t i = 0; i < b->numberOfRows; ++i)
    for (int32_t j = 0; j < b->numberOfColumns; ++j) bubble(b->GetBubbleAt(i, j), b->GetBubblePosition(i, j));
  const float launcherY = b->GetBubblePosition(b->initialRows - 1, 0).y - b->bubbleWidth * 1.3f;
  const float middle = left + width * 0.5f;
  // The launcher's bubbles are drawn at fixed places in the frame, not where their own objects
  // are.
  bubble(b->playerBubble.get(), {middle, launcherY});
  bubble(b->nextBubble.get(), {middle - b->bubbleWidth * 2, launcherY});
}

void VersusLayout::LateUpdate() {
  const bool landscape = Surface::OutputAspect() > 1.0f;
  // landscape_ starts false, so without laidOut_ a match opened in portrait would look unchanged
  // and never be laid out. A new mainSide moves the camera only at the next switch to portrait.
  if (laidOut_ && landscape == landscape_) return;
  laidOut_ = true;
  landscape_ = landscape;
  Camera* cam = Camera::main();
  if (landscape) {
    Surface::SetWidth(kLandscapeWidth);
    if (cam) {
      cam->orthographicSize = kLandscapeSize;
      cam->transform().SetPosition({0, kLandscapeY});
    }
  } else {
    Surface::SetWidth(Surface::kPortraitWidth);
    if (cam) {
      cam->orthographicSize = kPortraitSize;
      cam->transform().SetPosition({mainSide == 0 ? -kBoardCentre : kBoardCentre, kPortraitY});
    }
  }
  if (BoardMiniature* m = miniature.get()) {
    m->gameObject()->SetActive(!landscape);
    if (cam) {
      // The band above the main board, at its right.
      const Vec2 camAt = cam->transform().position();
      const float halfW = cam->WorldWidth() * 0.5f, topY = camAt.y + cam->orthographicSize;
      const float bandTop = topY, bandBottom = 4.3f;
      // In portrait the view's top is 0.5 + 5.8 = 6.3, so the band is 2.0 high and the scale 2.0 *
      // 0.9 / 7.8, about 0.23, under the cap of 0.3. The camera must already have its new size and
      // position here.
      m->scale = std::min(0.3f, (bandTop - bandBottom) * 0.9f / 7.8f);  // a board is about 7.8 high
      m->transform().SetPosition({camAt.x + halfW * 0.62f, (bandTop + bandBottom) * 0.5f});
    }
  }
}

// The surface's width is not this component's own state and would outlast it, so the portrait
// width is put back for whatever is shown next.
void VersusLayout::OnDestroy() { Surface::SetWidth(Surface::kPortraitWidth); }

}  // namespace bubble
