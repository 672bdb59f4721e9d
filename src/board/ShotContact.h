#pragma once
// The first thing a flying shot meets on a straight stretch of its path: a side wall (it
// bounces), the top wall or a grid bubble (it stops there and snaps).
#include "platform/core/Math.h"

namespace bubble {

struct ShotContact {
  enum class Kind { None, LeftWall, RightWall, TopWall, Bubble };
  Kind kind = Kind::None;
  float distance = 0;  // along the stretch, from its start
  eng::Vec2 point;     // the shot's centre at the contact
  bool Stops() const { return kind == Kind::TopWall || kind == Kind::Bubble; }
  bool Bounces() const { return kind == Kind::LeftWall || kind == Kind::RightWall; }
};

}  // namespace bubble
