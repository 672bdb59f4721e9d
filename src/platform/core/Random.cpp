/*
 * Derives ints, floats and points from Next, which advances the current engine's 64-bit state, or
 * g_unattached while no engine exists.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace eng {
namespace {
uint64_t g_unattached = 0x9E3779B97F4A7C15ull;  // no engine's: see the header
struct Stream {
  uint64_t state = g_unattached;
};
uint64_t& State() { return Engine::Exists() ? Engine::Get().Local<Stream>().state : g_unattached; }
}  // namespace

void Random::Seed(uint64_t seed) { State() = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }

// splitmix64: small, fast and identical on every platform, which keeps replays exact.
uint64_t Random::Next() {
  uint64_t z = (State() += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first because b - a can overflow an int: from -2000000000 to 2000000000 the span is
  // 4000000000.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(Next() % span));
}

// The top 24 bits give 0 to 16777215; dividing by 16777215 makes 1 reachable.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Vec2 Random::InsideUnitCircle() {
  // Points in the square's corners are redrawn, so the number of draws used varies.
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace eng
