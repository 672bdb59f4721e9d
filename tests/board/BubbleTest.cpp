/*
 * Checks a single bubble apart from the board: how its type code decides whether it shows and
 * which sprite it has, and how a fall carries it to a target and then runs a callback. Make builds
 * a bubble from the template for a type code; the fall tests then start DropCo as a task on that
 * bubble. The pause test changes the time scale, which is global, so it goes back to 1 before the
 * fall can finish.
 */
#include "board/Bubble.h"

#include "content/BoardTemplates.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

class BubbleTest : public EngineTest {
 protected:
  Bubble* Make(int32_t type, Vec2 at = {}) { return Instantiate(BubbleTemplate(type), at)->GetComponent<Bubble>(); }
};

TEST_F(BubbleTest, MeasuresItsSpriteAndTemplatesWithANegativeTypeStartHidden) {
  Bubble* hidden = Make(-1);
  Bubble* shown = Make(2);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_NEAR(shown->BubbleWidth(), kBubbleWorldSize, 1e-5f);
  EXPECT_NEAR(hidden->BubbleHeight(), kBubbleWorldSize, 1e-5f);
}

TEST_F(BubbleTest, SetBubbleTypeShowsHidesAndKeepsTheSpriteWhenNoneIsGiven) {
  Bubble* b = Make(0);
  SpritePtr first = b->GetBubbleRenderer()->sprite;
  b->SetBubbleType(-1, BubbleSprites()[3]);  // hiding never swaps the sprite
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->BubbleType(), -1);
  EXPECT_EQ(b->GetBubbleRenderer()->sprite, first);
  b->SetBubbleType(7, nullptr);  // a code beyond the sprites shows the old sprite
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->GetBubbleRenderer()->sprite, first);
  b->SetBubbleType(4, BubbleSprites()[4]);
  EXPECT_EQ(b->GetBubbleRenderer()->sprite, BubbleSprites()[4]);
  b->SetBubbleSprite(nullptr);
  EXPECT_EQ(b->GetBubbleRenderer()->sprite, BubbleSprites()[4]);
  // Swapping only the sprite leaves the type code alone: the bubble is still a 4 while it shows
  // sprite 1.
  b->SetBubbleSprite(BubbleSprites()[1]);
  EXPECT_EQ(b->BubbleType(), 4);
  EXPECT_EQ(b->GetBubbleRenderer()->sprite, BubbleSprites()[1]);
}

TEST_F(BubbleTest, FallWithinReachEndsInsideTheStartingCall) {
  Bubble* b = Make(1, {0, 0});
  int ran = 0;
  // The target is 0.05 away and no frame runs before the checks, so the callback has to fire
  // within StartTask itself.
  b->StartTask(b->DropCo({0.05f, 0}, 5.0f, [&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(b->IsDropping());
}

TEST_F(BubbleTest, FallMovesAtItsSpeedStopsWhilePausedAndEndsNearTheTarget) {
  Bubble* b = Make(1, {0, 0});
  int ran = 0;
  b->StartTask(b->DropCo({0, -3}, 6.0f, [&] { ++ran; }));
  EXPECT_TRUE(b->IsDropping());
  // At speed 6 the 3 units take about half a second, so five frames leave the bubble between start
  // and target.
  Frames(5);
  float y = b->transform().position().y;
  EXPECT_LT(y, -0.2f);
  EXPECT_GT(y, -3.0f);
  Time::SetTimeScale(0);
  Frames(10);
  EXPECT_FLOAT_EQ(b->transform().position().y, y);
  EXPECT_EQ(ran, 0);
  Time::SetTimeScale(1);
  Frames(60);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(b->IsDropping());
  // The fall may end up to 0.1 short of the target, so the position is not compared exactly.
  EXPECT_LE(Vec2::Distance(b->transform().position(), {0, -3}), 0.1f);
}
