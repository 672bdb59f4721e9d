/*
 * Searches a date's candidate boards for one whose win count lies in the accepted range. Each Step
 * plays one game on the current candidate; once its verdict is certain, Settle records it and
 * either ends the search or deals the next candidate. The nearest rejected board is remembered as
 * the fallback. The result is complete only after Step has returned true, and the same date gives
 * the same search because boards and seeds depend on nothing else here.
 */
#include "rating/DailyPuzzle.h"

#include <cstdlib>
#include <memory>

#include "levels/BoardLayout.h"
#include "platform/core/Log.h"
#include "rating/LevelRating.h"
#include "rating/SolverGame.h"

namespace bubble {

static_assert(levelgen::kRows == kBoardRows && levelgen::kColumns == kBoardColumns,
              "the designer's grid is the play scenes' board");

DailyGenerator::DailyGenerator(const levelgen::DailyDate& date) : date_(date) { StartCandidate(); }

levelgen::Grid DailyGenerator::Candidate(const levelgen::DailyDate& date, int32_t candidate) {
  return levelgen::DailyCandidate(date, candidate);
}

LevelLayout DailyGenerator::ToLayout(const levelgen::Grid& grid) {
  LevelLayout layout;
  for (const auto& row : grid) layout.emplace_back(row.begin(), row.end());
  return layout;
}

// candidate_ starts at -1, so the first call deals candidate 0. Only the counts of one candidate
// are reset; gamesPlayed_ and the nearest board belong to the whole search.
void DailyGenerator::StartCandidate() {
  ++candidate_;
  grid_ = Candidate(date_, candidate_);
  layout_ = ToLayout(grid_);
  played_ = wins_ = 0;
  wonShots_.clear();
}

void DailyGenerator::Settle(bool fits) {
  DailyPuzzle p;
  p.date = date_;
  p.grid = grid_;
  p.layout = layout_;
  p.candidate = candidate_;
  p.personWins = wins_;
  p.games = played_;
  p.fits = fits;
  p.twoStarShots = LevelRater::Percentile(wonShots_, 0.5);
  p.threeStarShots = LevelRater::Percentile(wonShots_, 0.25);
  p.checksum = levelgen::ChecksumText(grid_);
  // A candidate given up early is measured by where its games could still have ended.
  const int32_t left = kGames - played_;
  // The middle is (8 + 16) / 2 = 12 wins. A board dropped at 17 wins is 5 away; one dropped with 2
  // wins after 15 games could still have reached 2 + 5 = 7, so it is 5 away too.
  const int32_t mid = (kMinWins + kMaxWins) / 2;
  const int32_t distance = wins_ > kMaxWins ? wins_ - mid : std::abs(mid - (wins_ + left));
  if (fits) {
    // On equal distance the earlier candidate stays, as only a smaller one replaces it.
    chosen_ = p;
  } else if (nearest_ < 0 || distance < nearest_) {
    nearest_ = distance;
    nearestPuzzle_ = p;
  }
  if (fits || candidate_ + 1 >= kMaxCandidates) {
    if (!fits) chosen_ = nearestPuzzle_;
    chosen_.gamesPlayed = gamesPlayed_;
    done_ = true;
    return;
  }
  StartCandidate();
}

bool DailyGenerator::Step() {
  if (done_) return true;
  SolverOptions options;
  options.player.kind = PlayerModel::Kind::Person;
  // Seeds run from 1 to kGames for each candidate, so all boards are judged by the same seeds.
  const GameResult g = SolverGame::Play(layout_, static_cast<uint64_t>(played_ + 1), options);
  if (!g.played) {
    // Nothing measured: better no daily puzzle than one chosen by games never played.
    chosen_ = DailyPuzzle{};
    chosen_.date = date_;
    chosen_.error = g.error.empty() ? "a game could not be played" : g.error;
    done_ = true;
    return true;
  }
  ++played_;
  ++gamesPlayed_;
  if (g.won) {
    ++wins_;
    wonShots_.push_back(g.shots);
  }
  // Given up as soon as the games left cannot bring it into the range.
  if (wins_ > kMaxWins || wins_ + (kGames - played_) < kMinWins) {
    Settle(false);
  } else if (played_ == kGames) {
    Settle(true);
  }
  return done_;
}

DailyPuzzle DailyGenerator::Generate(const levelgen::DailyDate& date) {
  DailyGenerator generator(date);
  while (!generator.Step()) {
  }
  return generator.Puzzle();
}

// The generator sits behind a shared pointer, so copies of the returned function continue one
// search. It is built from the day of the first call and keeps that day; another day needs a new
// search.
DailySearch MakeDailySearch() {
  auto search = std::make_shared<std::unique_ptr<DailyGenerator>>();
  return [search](const levelgen::DailyDate& day, DailyBoardFacts& out) {
    if (!*search) *search = std::make_unique<DailyGenerator>(day);
    if (!(*search)->Step()) return false;
    const DailyPuzzle& p = (*search)->Puzzle();
    if (!p.error.empty()) {
      eng::Log::Error("Daily puzzle: no board for " + day.Text() + ": " + p.error);
      // A candidate of -1 marks that there is no board; returning true still ends the caller's
      // stepping.
      out.candidate = -1;
      return true;
    }
    out = {p.candidate, p.threeStarShots, p.twoStarShots};
    return true;
  };
}

}  // namespace bubble
