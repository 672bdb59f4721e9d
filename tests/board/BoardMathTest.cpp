#include <gtest/gtest.h>

#include "board/BoardMath.h"

using bubble::BoardMath;

TEST(BoardMathTest, ClampAngleKeepsTheRangeOrGivesTheBoundNearerAroundTheCircle) {
  struct Case {
    float angle, min, max, expected;
  } cases[] = {
      {350, -70, 70, -10},   // a full turn too high comes back inside
      {-30, -70, 70, -30},
      {70, -70, 70, 70},     // bounds are inside
      {80, -70, 70, 70},
      {-250, -70, 70, 70},   // below the launcher on the left: the left bound
      {-110, -70, 70, -70},  // below on the right: the right bound
      {-180, -70, 70, 70},   // straight down is equally far from both: max
      {20, 30, 90, 30},      // 380 is still outside and lies 10 from 30, 70 from 90
      {-340, 30, 90, 30},    // a full turn too low: 20, then the nearer bound
      {-300, 30, 90, 60},    // a full turn too low lands inside
      {-100, -90, -10, -90}, // a range below 0 is a plain clamp
      {0, -90, -10, -10},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BoardMath::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST(BoardMathTest, RadToDegUsesTheGamesFactor) {
  EXPECT_FLOAT_EQ(BoardMath::RadToDeg(1.0f), 57.29578f);
  EXPECT_FLOAT_EQ(BoardMath::RadToDeg(-3.14159265f), -180.0f);
}
