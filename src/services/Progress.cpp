/*
 * Turns level and daily clears into numbered integer keys in the preferences store, and reads them
 * back as bests, totals and streaks. Nothing is held here between calls. Results are written only
 * after Allowed agrees, and then through Update, so that the comparison is made against the value
 * stored at that moment. Reads give zeroes when there are no preferences. The list and dump
 * readers work from one snapshot, while single lookups query the store directly. The kept daily
 * board is a saved search result rather than progress, so it is written without asking Allowed.
 */
#include "services/Progress.h"

#include <algorithm>

#include "platform/app/Json.h"
#include "platform/core/Log.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

namespace {
std::string Numbered(const char* name, int32_t n) { return std::string(name) + std::to_string(n); }

// The whole store in one read: a query per level and figure (some 900 for the level list's
// stars) is slow where every query is costly, in the browser most of all.
StoreSnapshot Snapshot(KeyValueStore* s) { return s ? s->Snapshot() : StoreSnapshot{}; }
}  // namespace

KeyValueStore* Progress::Store() {
  Prefs* prefs = Prefs::Instance();
  return prefs ? &prefs->Store() : nullptr;
}

bool Progress::Allowed(const std::string& key) {
  // A game with no preferences (the solver's own games) keeps no results.
  if (!Store()) return false;
  if (Prefs::IsProgressStored()) return true;
  Log::Info("Preferences: " + key + " is not stored: this game tries a level file.");
  return false;
}

// A stored 2 and a new 3 give 3; a stored 3 and a new 1 stay 3. Callers must have passed Allowed
// first, because the store pointer is used here without a null check.
int32_t Progress::KeepHigher(const std::string& key, int32_t value) {
  int32_t stored = value;
  if (!Store()->Update(key, 0, [value](int32_t mine) { return std::max(mine, value); }, &stored))
    Log::Error("Preferences: could not store " + key + ": " + Store()->LastError());
  return stored;
}

LevelBest Progress::Best(int32_t level) {
  LevelBest b;
  if (KeyValueStore* s = Store()) {
    // Clamping keeps an odd stored number, say 7, from counting as more than three stars in a
    // total.
    b.stars = std::clamp(s->GetInt(Numbered(k_levelStars, level), 0), 0, 3);
    b.score = s->GetInt(Numbered(k_levelBestScore, level), 0);
    b.shots = s->GetInt(Numbered(k_levelFewestShots, level), 0);
  }
  return b;
}

std::vector<LevelBest> Progress::Bests(int32_t levelCount) { return BestsIn(Snapshot(Store()), levelCount); }

std::vector<LevelBest> Progress::BestsIn(const StoreSnapshot& stored, int32_t levelCount) {
  auto get = [&stored](const std::string& key) { return stored.GetInt(key); };
  std::vector<LevelBest> out(static_cast<size_t>(std::max(levelCount, 0)));
  for (int32_t n = 1; n <= levelCount; ++n) {
    LevelBest& b = out[static_cast<size_t>(n - 1)];
    b.stars = std::clamp(get(Numbered(k_levelStars, n)), 0, 3);
    b.score = get(Numbered(k_levelBestScore, n));
    b.shots = get(Numbered(k_levelFewestShots, n));
  }
  return out;
}

int32_t Progress::TotalStars(const std::vector<LevelBest>& bests) {
  int32_t total = 0;
  for (const LevelBest& b : bests) total += b.stars;
  return total;
}

int32_t Progress::TotalStars(int32_t levelCount) { return TotalStars(Bests(levelCount)); }

ClearRecord Progress::RecordClear(int32_t level, int32_t stars, int32_t score, int32_t shots) {
  ClearRecord r;
  // Read before anything is written, because newBest compares the new figures with these. If
  // storing is not allowed, the record goes back with now equal to before and newBest false.
  r.before = Best(level);
  r.now = r.before;
  const std::string starsKey = Numbered(k_levelStars, level);
  if (!Allowed(starsKey)) return r;
  // A clear is worth at least one star, since 0 stars means never cleared to the readers.
  r.now.stars = KeepHigher(starsKey, std::clamp(stars, 1, 3));
  r.now.score = KeepHigher(Numbered(k_levelBestScore, level), std::max(score, 0));
  const std::string shotsKey = Numbered(k_levelFewestShots, level);
  // Fewer is better here, but a stored 0 means no figure yet, and a plain minimum would keep it
  // for ever. So 0 and 12 give 12, while 9 and 12 give 9.
  if (!Store()->Update(shotsKey, 0, [shots](int32_t mine) { return mine <= 0 ? shots : std::min(mine, shots); },
                       &r.now.shots))
    Log::Error("Preferences: could not store " + shotsKey + ": " + Store()->LastError());
  // One better figure is enough: after 2 stars, 500 points and 10 shots, a clear with 2 stars, 400
  // points and 9 shots is a new best.
  r.newBest = r.before.stars > 0 &&
              (stars > r.before.stars || score > r.before.score || (shots > 0 && shots < r.before.shots));
  return r;
}

int32_t Progress::DailyStars(const levelgen::DailyDate& day) {
  KeyValueStore* s = Store();
  return s ? std::clamp(s->GetInt(Numbered(k_dailyStars, day.Key()), 0), 0, 3) : 0;
}

int32_t Progress::RecordDaily(const levelgen::DailyDate& day, int32_t stars) {
  const std::string key = Numbered(k_dailyStars, day.Key());
  if (!Allowed(key)) return DailyStars(day);
  return KeepHigher(key, std::clamp(stars, 1, 3));
}

int32_t Progress::Streak(const levelgen::DailyDate& today) {
  int64_t day = today.DayNumber();
  // An uncleared today is stepped over, not counted. With today 0, yesterday 2, the day before 1
  // and the one before that 0, the streak is 2.
  if (DailyStars(today) == 0) --day;
  int32_t streak = 0;
  while (day >= 0 && DailyStars(levelgen::DailyDate::FromDayNumber(day)) > 0) {
    ++streak;
    --day;
  }
  return streak;
}

std::vector<int32_t> Progress::LastDays(const levelgen::DailyDate& today, int32_t days) {
  std::vector<int32_t> out;
  // For 3 days, k runs 2, 1, 0, giving the day before yesterday, yesterday and today. A count of 0
  // or less gives an empty list.
  for (int32_t k = days - 1; k >= 0; --k)
    out.push_back(DailyStars(levelgen::DailyDate::FromDayNumber(today.DayNumber() - k)));
  return out;
}

bool Progress::KeptDailyBoard(const levelgen::DailyDate& day, DailyBoardFacts& out) {
  KeyValueStore* s = Store();
  // A date never stored reads as 0, the same value KeepDailyBoard writes while it is replacing a
  // board, so neither case matches a real day.
  if (!s || s->GetInt(k_dailyBoardDate, 0) != day.Key()) return false;
  DailyBoardFacts f;
  f.candidate = s->GetInt(k_dailyBoardCandidate, -1);
  f.threeStarShots = s->GetInt(k_dailyThreeStarShots, 0);
  f.twoStarShots = s->GetInt(k_dailyTwoStarShots, 0);
  // A missing candidate reads as -1 and is refused. So are limits out of order, such as 12 shots
  // for three stars but 10 for two. The caller's facts are untouched on refusal.
  if (f.candidate < 0 || f.threeStarShots < 0 || f.twoStarShots < f.threeStarShots) return false;
  out = f;
  return true;
}

void Progress::KeepDailyBoard(const levelgen::DailyDate& day, const DailyBoardFacts& facts) {
  KeyValueStore* s = Store();
  if (!s) return;
  // The date last: a copy stopped half-way keeps no half-written board.
  s->SetInt(k_dailyBoardDate, 0);
  // The date is 0 by now, so the old day cannot be matched with a mix of old and new figures.
  s->SetInt(k_dailyBoardCandidate, facts.candidate);
  s->SetInt(k_dailyThreeStarShots, facts.threeStarShots);
  s->SetInt(k_dailyTwoStarShots, facts.twoStarShots);
  s->SetInt(k_dailyBoardDate, day.Key());
}

void Progress::WriteDump(JsonWriter& w, int32_t levelCount) {
  // One read of the store for the whole section: the browser page asks for the state several
  // times a second while it is tested, and 600 queries held its frames up.
  const StoreSnapshot stored = Snapshot(Store());
  auto get = [&stored](const std::string& key) { return stored.GetInt(key); };
  auto dailyStars = [&get](const levelgen::DailyDate& day) {
    return std::clamp(get(Numbered(k_dailyStars, day.Key())), 0, 3);
  };
  w.BeginObject();
  w.Key("stars").BeginObject();
  // Gathered once as level number and best, because both the stars and the best objects list the
  // cleared levels only.
  std::vector<std::pair<int32_t, LevelBest>> cleared;
  const std::vector<LevelBest> bests = BestsIn(stored, levelCount);
  for (size_t i = 0; i < bests.size(); ++i)
    if (bests[i].stars > 0) cleared.emplace_back(static_cast<int32_t>(i + 1), bests[i]);
  const int32_t total = TotalStars(bests);
  for (const auto& [n, b] : cleared) w.Key(std::to_string(n)).Int(b.stars);
  w.EndObject();
  w.Key("totalStars").Int(total);
  w.Key("best").BeginObject();
  for (const auto& [n, b] : cleared) {
    w.Key(std::to_string(n)).BeginObject();
    w.Key("score").Int(b.score);
    w.Key("shots").Int(b.shots);
    w.EndObject();
  }
  w.EndObject();
  const levelgen::DailyDate today = levelgen::DailyDate::Today();
  int64_t day = today.DayNumber();
  // The same rule as Streak, but read from the snapshot; a change to one must be made in the
  // other, or the dump will disagree with the game.
  if (dailyStars(today) == 0) --day;
  int32_t streak = 0;
  for (; day >= 0 && dailyStars(levelgen::DailyDate::FromDayNumber(day)) > 0; --day) ++streak;
  w.Key("daily").BeginObject();
  w.Key("date").String(today.Text());
  w.Key("stars").Int(dailyStars(today));
  w.Key("streak").Int(streak);
  w.EndObject();
  w.EndObject();
}

}  // namespace bubble
