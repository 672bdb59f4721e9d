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
#include "solver/LevelCurve.h"
#include "rating/LevelRating.h"
#include "rating/SolverGame.h"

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

std::vector<LevelTableRow> PackagedTable() {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::files::ReadAllBytes(BC_SOURCE_ASSET_DIR "/Data/Levels/levels.tsv", bytes, error)) return {};
  return LevelTable::Parse(std::string(bytes.begin(), bytes.end()));
}

TEST(PackagedLevelCurve, AHundredNamedLevelsThatLookDifferent) {
  const std::vector<LevelLayout> levels = BuiltInLevels();
  ASSERT_GE(levels.size(), 100u);
  eng::Assets().SetRoot(BC_SOURCE_ASSET_DIR);
  std::set<std::string> names;
  for (size_t n = 1; n <= levels.size(); ++n) {
    const std::string name = LevelNames::Get(static_cast<int32_t>(n));
    EXPECT_FALSE(name.empty()) << "level " << n << " has no name";
    EXPECT_TRUE(names.insert(name).second) << "level " << n << " shares its name " << name;
  }
  for (const std::string& p : LevelCurve::CheckVariety(levels).problems) ADD_FAILURE() << p;
}

// The measured order: the teaching levels nearly always won, then a straight, even fall to a
// last level a third of the careful player's tries clear, and the solver clearing every level.
TEST(PackagedLevelCurve, TheTableKeepsTheCurve) {
  for (const std::string& p : LevelCurve::CheckRates(PackagedTable()).problems) ADD_FAILURE() << p;
}

TEST(PackagedLevelCurve, EveryLevelIsClearedAndTheTeachingLevelsAreWon) {
  eng::Log::SetEcho(false);
  const std::vector<LevelLayout> levels = BuiltInLevels();
  ASSERT_FALSE(levels.empty());
  for (size_t n = 0; n < levels.size(); n += kEvery) {
    int wins = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      const GameResult g = SolverGame::Play(levels[n], static_cast<uint64_t>(seed));
      ASSERT_TRUE(g.played) << "level " << n + 1 << ": " << g.error;
      wins += g.won;
      EXPECT_EQ(g.mispredicted, 0) << "level " << n + 1 << " seed " << seed;
    }
    EXPECT_GT(wins, 0) << "level " << n + 1 << " was never cleared";
    if (n < kTeachingLevels) {
      EXPECT_EQ(wins, kSeeds) << "teaching level " << n + 1 << " was lost";
    }
  }
  eng::Log::SetEcho(true);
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
    EXPECT_NEAR(r.wins, row.personWins, kWinsMargin)
        << "level " << n << " plays otherwise than when it was rated: rate the levels again (tools/levelgen/README.md)";
    EXPECT_NEAR(r.quickShots, row.threeStarShots, kShotsMargin) << "level " << n << "'s three stars";
    EXPECT_NEAR(r.medianShots, row.twoStarShots, kShotsMargin) << "level " << n << "'s two stars";
  }
  eng::Log::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Chunks, PackagedLevelRating, ::testing::Range(0, kChunks));

}  // namespace
