// The launch counter as the player's starts change it: every start counts, even when
// several copies of the game start at once, and the count stops at the largest value.
#include <gtest/gtest.h>

#include <climits>
#include <future>
#include <vector>

#include "e2e/RunBinary.h"
#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"

namespace {
int32_t StoredLaunches(const TempDir& dir) {
  eng::KeyValueStore store;
  std::string error;
  EXPECT_TRUE(store.Open(dir / "data/prefs.db", error)) << error;
  return store.GetInt("LaunchCounter", -1);
}
}  // namespace

TEST(LaunchCounter, StartsInWavesOfEightAllCount) {
  TempDir dir;
  constexpr int kWaves = 5, kAtOnce = 8;
  for (int wave = 0; wave < kWaves; ++wave) {
    std::vector<std::future<RunResult>> starts;
    for (int i = 0; i < kAtOnce; ++i)
      starts.push_back(std::async(std::launch::async, [&] {
        return RunBubblecomb("--headless --frames 1 --data-dir " + dir / "data");
      }));
    for (auto& s : starts) {
      RunResult r = s.get();
      EXPECT_EQ(r.exitCode, 0) << r.output;
    }
  }
  EXPECT_EQ(StoredLaunches(dir), kWaves * kAtOnce);
}

TEST(LaunchCounter, StopsAtTheLargestValueInsteadOfWrappingRound) {
  TempDir dir;
  {
    eng::KeyValueStore store;
    std::string error;
    ASSERT_TRUE(eng::files::CreateDirectory(dir / "data", error)) << error;
    ASSERT_TRUE(store.Open(dir / "data/prefs.db", error)) << error;
    ASSERT_TRUE(store.SetInt("LaunchCounter", INT32_MAX - 1));
  }
  for (int i = 0; i < 2; ++i) {
    RunResult r = RunBubblecomb("--headless --frames 1 --data-dir " + dir / "data");
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
  EXPECT_EQ(StoredLaunches(dir), INT32_MAX);
}
