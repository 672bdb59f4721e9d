#pragma once
// The player's results beyond the unlocks: each puzzle level's best stars, best score and
// fewest shots, and each day's daily-puzzle stars, from which the streak is counted. Kept in
// the preferences' store (Prefs), one key per figure; each figure is stored in its own
// transaction that keeps the better of the stored and the new value, so two running copies
// never lose a better result. A run trying a designer's file stores none (Prefs::IsProgressStored).
#include <cstdint>
#include <string>
#include <vector>

#include "levelgen/DailyDate.h"

namespace eng {
class JsonWriter;
class KeyValueStore;
struct StoreSnapshot;
}  // namespace eng

namespace bubble {

struct LevelBest {
  int32_t stars = 0;  // 0: never cleared
  int32_t score = 0;
  int32_t shots = 0;
};

// The day's board as the search chose it: which of the day's candidates, and its stars.
struct DailyBoardFacts {
  int32_t candidate = 0;
  int32_t threeStarShots = 0;
  int32_t twoStarShots = 0;
};

struct ClearRecord {
  LevelBest before, now;
  // Stars, score or shots beat an earlier clear (a first clear is no record to beat).
  bool newBest = false;
};

class Progress {
 public:
  static constexpr const char* k_levelStars = "LevelStars";
  static constexpr const char* k_levelBestScore = "LevelBestScore";
  static constexpr const char* k_levelFewestShots = "LevelFewestShots";
  static constexpr const char* k_dailyStars = "DailyStars";  // + the day as 20270115
  // The day's board, kept so that opening the daily puzzle again needs no new search.
  static constexpr const char* k_dailyBoardDate = "DailyBoardDate";
  static constexpr const char* k_dailyBoardCandidate = "DailyBoardCandidate";
  static constexpr const char* k_dailyThreeStarShots = "DailyThreeStarShots";
  static constexpr const char* k_dailyTwoStarShots = "DailyTwoStarShots";

  static LevelBest Best(int32_t level);
  static int32_t TotalStars(int32_t levelCount);
  // Every level's best (level n at n - 1) from one read of the store, and their stars' sum.
  static std::vector<LevelBest> Bests(int32_t levelCount);
  static int32_t TotalStars(const std::vector<LevelBest>& bests);
  // Stores a clear of `level` (1-3 stars) keeping the better of each figure.
  static ClearRecord RecordClear(int32_t level, int32_t stars, int32_t score, int32_t shots);

  static int32_t DailyStars(const levelgen::DailyDate& day);
  // Stores a clear of that day's puzzle; returns the day's best stars now.
  static int32_t RecordDaily(const levelgen::DailyDate& day, int32_t stars);
  // Consecutive days with a clear, back from today; a today not yet cleared does not break
  // it (the streak is still alive until the day is over).
  static int32_t Streak(const levelgen::DailyDate& today);
  // The stars of the `days` days up to today, oldest first (0: not cleared).
  static std::vector<int32_t> LastDays(const levelgen::DailyDate& today, int32_t days);

  // The board chosen for `day` on this device, when it was the last one searched for.
  static bool KeptDailyBoard(const levelgen::DailyDate& day, DailyBoardFacts& out);
  static void KeepDailyBoard(const levelgen::DailyDate& day, const DailyBoardFacts& facts);

  // "progress": {"stars": {"1": 3, ...}, "totalStars": N, "best": {"1": {"score": S, "shots":
  // K}, ...}, "daily": {"date": "...", "stars": k, "streak": s}}
  static void WriteDump(eng::JsonWriter& w, int32_t levelCount);

 private:
  static eng::KeyValueStore* Store();
  static std::vector<LevelBest> BestsIn(const eng::StoreSnapshot& stored, int32_t levelCount);
  static bool Allowed(const std::string& key);
  static int32_t KeepHigher(const std::string& key, int32_t value);
};

}  // namespace bubble
