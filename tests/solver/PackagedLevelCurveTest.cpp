// Every built-in level, played by the solver on the real board: each can be cleared, the
// first ten are easy, and none sits far out of its place in the difficulty curve. A few seeds
// only (the full twenty-seed table is "bubblecomb --rate-levels"); fewer under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/ColorTable.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "solver/SolverGame.h"

namespace {

using namespace bubble;

#if defined(__SANITIZE_ADDRESS__)
// Two seeds: a hard level (Jungle, 12 of 20) can lose its first seed.
constexpr int kSeeds = 2;
constexpr int kEvery = 6;  // a sample of the levels: the sanitizer build runs many times slower
#else
constexpr int kSeeds = 3;
constexpr int kEvery = 1;
#endif
constexpr int kTeachingLevels = 10;
constexpr int kWindow = 6;           // levels either side that a level is compared with
constexpr float kOutOfPlace = 3.0f;  // difficulty more than this many times off its neighbours'

std::vector<LevelLayout> BuiltInLevels() {
  std::vector<LevelLayout> out;
  for (int n = 1;; ++n) {
    std::vector<uint8_t> bytes;
    std::string error;
    eng::Image image;
    if (!eng::files::ReadAllBytes(BC_SOURCE_ASSET_DIR "/Data/Levels/" + std::to_string(n) + ".png", bytes, error) ||
        !eng::DecodePng(bytes, image, error))
      break;
    auto layout = LevelLoader::GetBubbleTypesFromImage(image, GameColorMappings()->mappings);
    if (!layout) break;
    out.push_back(std::move(*layout));
  }
  return out;
}

// Mirror image on the honeycomb: even rows turn round, odd rows (half a bubble right) turn
// round within their first seven cells.
LevelLayout Mirrored(const LevelLayout& l) {
  LevelLayout m = l;
  for (size_t i = 0; i < l.size(); ++i) {
    const size_t w = l[i].size();
    const size_t span = i % 2 == 0 ? w : w - 1;
    for (size_t j = 0; j < span; ++j) m[i][j] = l[i][span - 1 - j];
  }
  return m;
}

LevelLayout Reversed(LevelLayout l) {
  for (auto& row : l) std::reverse(row.begin(), row.end());
  return l;
}

TEST(PackagedLevelCurve, SixtyNamedLevelsNoTwoAlikeOrMirrored) {
  const std::vector<LevelLayout> levels = BuiltInLevels();
  ASSERT_GE(levels.size(), 60u);
  eng::Assets().SetRoot(BC_SOURCE_ASSET_DIR);
  std::set<std::string> names;
  for (size_t n = 1; n <= levels.size(); ++n) {
    const std::string name = LevelNames::Get(static_cast<int32_t>(n));
    EXPECT_FALSE(name.empty()) << "level " << n << " has no name";
    EXPECT_TRUE(names.insert(name).second) << "level " << n << " shares its name " << name;
  }
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) {
      EXPECT_NE(levels[a], levels[b]) << "levels " << a + 1 << " and " << b + 1 << " are alike";
      EXPECT_NE(Mirrored(levels[a]), levels[b]) << "level " << b + 1 << " mirrors level " << a + 1;
      EXPECT_NE(Reversed(levels[a]), levels[b]) << "level " << b + 1 << " mirrors level " << a + 1;
    }
}

TEST(PackagedLevelCurve, EveryLevelIsClearedAndInItsPlaceOnTheCurve) {
  eng::Log::SetEcho(false);
  const std::vector<LevelLayout> levels = BuiltInLevels();
  ASSERT_FALSE(levels.empty());
  // Difficulty: the median shots of the seeds, a lost game counting as twice the most shots.
  std::vector<float> difficulty(levels.size(), -1);
  for (size_t n = 0; n < levels.size(); n += kEvery) {
    std::vector<int> shots;
    int wins = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      const GameResult g = SolverGame::Play(levels[n], static_cast<uint64_t>(seed));
      ASSERT_TRUE(g.played) << "level " << n + 1 << ": " << g.error;
      wins += g.won;
      shots.push_back(g.won ? g.shots : 2 * std::max(g.shots, 30));
      EXPECT_EQ(g.mispredicted, 0) << "level " << n + 1 << " seed " << seed;
    }
    EXPECT_GT(wins, 0) << "level " << n + 1 << " was never cleared";
    if (n < kTeachingLevels) {
      EXPECT_EQ(wins, kSeeds) << "teaching level " << n + 1 << " was lost";
    }
    std::sort(shots.begin(), shots.end());
    difficulty[n] = static_cast<float>(shots[shots.size() / 2]);
  }
  for (size_t n = 0; n < levels.size(); n += kEvery) {
    std::vector<float> around;
    for (size_t k = n >= kWindow ? n - kWindow : 0; k < std::min(levels.size(), n + kWindow + 1); ++k)
      if (k != n && difficulty[k] >= 0) around.push_back(difficulty[k]);
    if (around.size() < 2) continue;
    std::sort(around.begin(), around.end());
    const float typical = around[around.size() / 2];
    EXPECT_LE(difficulty[n], typical * kOutOfPlace + 6) << "level " << n + 1 << " is far harder than its neighbours";
    EXPECT_GE(difficulty[n] * kOutOfPlace + 6, typical) << "level " << n + 1 << " is far easier than its neighbours";
  }
  eng::Log::SetEcho(true);
}

}  // namespace
