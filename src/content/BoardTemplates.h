#pragma once
// The board's authored pieces: the bubble templates, the bubble sprites and a ready-made
// board scene, shared by the puzzle, survival and editor scenes and by the tests.
#include <cstdint>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace bubble {

// Bubble sprites are 128 px and a bubble is 0.62 world units wide.
constexpr float kBubbleWorldSize = 0.62f;
constexpr float kBubblePixelsPerUnit = 128.0f / kBubbleWorldSize;

// One sprite per bubble type code, in code order (the colour table lists the same order).
const std::vector<eng::SpritePtr>& BubbleSprites();
eng::SpritePtr GameOverBubbleSprite();

// A grid cell's bubble: sprite renderer in "Bubbles" plus the Bubble; storedType is the code
// the template carries (negative: the copies start hidden).
eng::Template BubbleTemplate(int32_t storedType = -1);
// A launcher bubble: the same piece, drawn in front of the grid.
eng::Template PlayerBubbleTemplate();
// A bubble burst: a burst of particles that the board tints with the bubble's colour row.
eng::Template BubbleBurstFXTemplate();
// The combo effects the board picks from after a large removal; switching one on plays it.
std::vector<eng::Template> ComboFXTemplates();

class BubbleShooterBase;

// The launcher clips: the load carries the bubble from the next bubble's spot into the
// launcher, the appear pops the next bubble in at its spot.
eng::AnimationClipPtr BubbleLoadClip();
// The same for a board whose middle stands at world x = centreX (a versus scene's).
eng::AnimationClipPtr BubbleLoadClip(float centreX);
eng::AnimationClipPtr NextBubbleAppearClip();

// The board as every play scene lays it out on the 1080 x 1920 portrait screen (world x from
// -2.8125 to 2.8125): 8 columns framed by the side walls, row 0 hanging from the top wall,
// the launcher spots below the grid.
namespace boardscene {
constexpr float kRowHeight = kBubbleWorldSize * 0.8660254f;  // rows nest at sqrt(3)/2 of a width
constexpr float kWallThickness = 0.3f;
constexpr float kGridLeft = -2.635f;     // inner face of the left wall: 8.5 widths span the grid
constexpr float kGridTop = 4.0f;         // underside of the top wall
constexpr float kLauncherY = -4.1f;
constexpr float kNextBubbleX = -1.3f;
}  // namespace boardscene

struct BoardSceneOptions {
  int rows = 0;     // 0: the game's board size
  int columns = 0;  // 0: the game's board size
  int storedType = -1;  // type code the cell template carries
  bool withCamera = true;
  float centreX = 0;  // where the board's middle stands (the second board of a versus scene)
};

// Builds the walls, spawn points, launcher stand-in and the board in the current scene, with
// every scene value set, and returns the board (already awake: its grid exists).
BubbleShooterBase* BuildBoardScene(const BoardSceneOptions& options = {});

}  // namespace bubble
