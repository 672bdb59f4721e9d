#include "solver/PersonModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bubble {

std::string PlayerModel::Describe() const {
  if (kind == Kind::Solver) return "solver";
  char spread[32];
  std::snprintf(spread, sizeof spread, "%g", static_cast<double>(aimError));
  return std::string("person (aim error ") + spread + " degrees)";
}

bool PlayerModel::ParseKind(const std::string& text, Kind& out) {
  if (text == "solver") out = Kind::Solver;
  else if (text == "person") out = Kind::Person;
  else return false;
  return true;
}

// The seed is stirred so that seed 1 and seed 2 give unrelated hands.
PersonModel::PersonModel(uint64_t seed, float aimErrorDegrees)
    : state_(seed ^ 0x6a09e667f3bcc909ull), sigma_(std::max(0.0f, aimErrorDegrees)) {}

// splitmix64: small, fast and the same on every compiler and standard library, so a rating
// made on the desktop repeats in any build.
uint64_t PersonModel::NextBits() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Box-Muller in double precision from two uniform draws in (0, 1]; the second value of each
// pair is kept for the next shot.
float PersonModel::NextError() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_ * sigma_;
  }
  const double u1 = (static_cast<double>(NextBits() >> 11) + 1.0) / 9007199254740992.0;
  const double u2 = static_cast<double>(NextBits() >> 11) / 9007199254740992.0;
  const double r = std::sqrt(-2.0 * std::log(u1));
  constexpr double kTwoPi = 6.283185307179586;
  spare_ = static_cast<float>(r * std::sin(kTwoPi * u2));
  haveSpare_ = true;
  return static_cast<float>(r * std::cos(kTwoPi * u2)) * sigma_;
}

ShotChoice PersonModel::Choose(BubbleShooterBase& board, PlannerContext context) {
  context.lookAhead = false;
  context.maxBounces = 0;
  ShotChoice choice = ShotPlanner::Choose(board, context);
  // Off a wall only when nothing straight makes a match: then whatever the planner likes best.
  if (!choice.found || choice.burst == 0) {
    context.maxBounces = -1;
    if (const ShotChoice any = ShotPlanner::Choose(board, context); any.found) choice = any;
  }
  const float error = NextError();
  if (choice.found) choice.degrees = std::clamp(choice.degrees + error, -context.maxAngle, context.maxAngle);
  return choice;
}

}  // namespace bubble
