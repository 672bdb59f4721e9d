// Every built-in level, played on the real board: each can be cleared, the first ten are easy,
// none sits far out of its place in the difficulty curve, and the level table's stars and
// win counts are still what the careful player (the person model) makes of the level. A
// sample of levels and seeds (the full 40-seed tables are "bubblecomb --rate-levels --player
// person|solver --seeds 40"); fewer under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/ColorTable.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "levels/LevelTable.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "solver/LevelRating.h"
#include "solver/SolverGame.h"

namespace {

using namespace bubble;

#if defined(__SANITIZE_ADDRESS__)
// Two seeds: a hard level (Jungle, 12 of 20) can lose its first seed.
constexpr int kSeeds = 2;
constexpr int kEvery = 6;  // a sample of the levels: the sanitizer build runs many times slower
constexpr int kRatedEvery = 20;  // levels whose whole rating is played again
#else
constexpr int kSeeds = 3;
constexpr int kEvery = 1;
constexpr int kRatedEvery = 3;
#endif
constexpr int kChunks = 8;        // the replayed ratings, split so that the suite runs them side by side
constexpr int kWinsMargin = 1;    // the rating repeats exactly; this allows for another compiler's rounding
constexpr int kShotsMargin = 1;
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

std::vector<LevelTableRow> PackagedTable() {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::files::ReadAllBytes(BC_SOURCE_ASSET_DIR "/Data/Levels/levels.tsv", bytes, error)) return {};
  return LevelTable::Parse(std::string(bytes.begin(), bytes.end()));
}

TEST(PackagedLevelCurve, TheTableRatesEveryLevelWithItsStars) {
  const std::vector<LevelLayout> levels = BuiltInLevels();
  std::vector<std::string> problems;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(eng::files::ReadAllBytes(BC_SOURCE_ASSET_DIR "/Data/Levels/levels.tsv", bytes, error)) << error;
  const std::vector<LevelTableRow> rows = LevelTable::Parse(std::string(bytes.begin(), bytes.end()), &problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  ASSERT_EQ(rows.size(), levels.size()) << "the table names a row for every level image, no more";
  for (const LevelTableRow& r : rows) {
    EXPECT_TRUE(r.HasThresholds()) << "level " << r.number << " has no star thresholds: rate it with --write-table";
    EXPECT_EQ(r.games, 40) << "level " << r.number << " was not rated with 40 seeds";
    EXPECT_GE(r.personWins, 0) << "level " << r.number << " has no careful player's rating";
    EXPECT_GE(r.solverWins, 0) << "level " << r.number << " has no solver's rating";
  }
}

// A level changed, or the board's play changed, since the table was written: the stars would
// no longer mean what they say.
class PackagedLevelRating : public ::testing::TestWithParam<int> {};

TEST_P(PackagedLevelRating, StillMatchesTheTable) {
  eng::Log::SetEcho(false);
  const std::vector<LevelLayout> levels = BuiltInLevels();
  const std::vector<LevelTableRow> rows = PackagedTable();
  ASSERT_EQ(rows.size(), levels.size());
  SolverOptions careful;
  careful.player.kind = PlayerModel::Kind::Person;
  for (size_t n = 1; n <= levels.size(); ++n) {
    const bool sampled = n % kRatedEvery == 1 || n == levels.size();
    if (!sampled || static_cast<int>(n) % kChunks != GetParam()) continue;
    const LevelTableRow& row = rows[n - 1];
    const LevelRating r = LevelRater::Rate(levels[n - 1], row.games, careful);
    EXPECT_NEAR(r.wins, row.personWins, kWinsMargin) << "level " << n << ": rate it again with --write-table";
    EXPECT_NEAR(r.quickShots, row.threeStarShots, kShotsMargin) << "level " << n << "'s three stars";
    EXPECT_NEAR(r.medianShots, row.twoStarShots, kShotsMargin) << "level " << n << "'s two stars";
  }
  eng::Log::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Chunks, PackagedLevelRating, ::testing::Range(0, kChunks));

}  // namespace
