/*
 * Runs level ratings from the command line and prints them. A request rates either one level,
 * built in or read from a play file, or every built-in level as a table, which can also be written
 * to a file and checked against the curve and variety rules. Results go to stdout and errors to
 * stderr; the exit code is 0 on success and 2 when something could not be read, rated or written.
 */
#include "rating/RatingCommand.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "content/ColorTable.h"
#include "content/Content.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "solver/LevelCurve.h"
#include "rating/LevelRating.h"

namespace bubble {

using namespace eng;

namespace {

// A level that is absent and one whose picture can't be decoded both give nullopt, and the error
// text is dropped, so callers can't tell the two apart.
std::optional<LevelLayout> BuiltInLevel(long n) {
  std::vector<uint8_t> bytes;
  std::string error;
  Image image;
  if (!Assets().Read("Data/Levels/" + std::to_string(n), bytes, error) || !DecodePng(bytes, image, error))
    return std::nullopt;
  return LevelLoader::GetBubbleTypesFromImage(image, GameColorMappings()->mappings);
}

SolverOptions SolverOptionsFrom(const RatingRequest& o) {
  SolverOptions s;
  PlayerModel::ParseKind(o.player, s.player.kind);
  s.player.aimError = static_cast<float>(o.aimError);
  return s;
}

// Decides whether the argument is a level number or a file path. The limit of six digits keeps
// std::stol from overflowing; a longer run of digits is taken as a path.
bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int RateOne(const RatingRequest& o) {
  LevelLayout layout;
  std::string label;
  if (AllDigits(o.rateLevel)) {
    const long n = std::stol(o.rateLevel);
    // "0" and "000" pass AllDigits but name no level, so they end in the error below and are not
    // tried as files.
    auto level = n > 0 ? BuiltInLevel(n) : std::nullopt;
    if (!level) {
      std::fprintf(stderr, "bubblecomb: there is no built-in level %s\n", o.rateLevel.c_str());
      return 2;
    }
    layout = std::move(*level);
    label = LevelNames::Title(static_cast<int32_t>(n));
  } else {
    std::string error;
    if (!ReadPlayFile(o.rateLevel, layout, error)) {
      std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
      return 2;
    }
    label = o.rateLevel;
  }
  // With --progress a program reads the lines (the editor's Rate button runs the game's own
  // binary this way): one per game as it ends, then the result in numbers.
  std::function<void(int32_t, int32_t)> progress;
  if (o.progress)
    progress = [](int32_t done, int32_t total) {
      std::printf("progress %d %d\n", done, total);
      // Output to a pipe is normally held back in blocks; without the flush the reading program
      // would get the progress lines late and in bursts.
      std::fflush(stdout);
    };
  const LevelRating r = LevelRater::Rate(layout, static_cast<int32_t>(o.seeds), SolverOptionsFrom(o), progress);
  if (!r.error.empty()) {
    std::fprintf(stderr, "bubblecomb: cannot rate %s: %s\n", label.c_str(), r.error.c_str());
    return 2;
  }
  // The reader depends on the order of these numbers: wins, games, median, quarter, fewest left.
  if (o.progress) std::printf("result %d %d %d %d %d\n", r.wins, r.games, r.medianShots, r.quickShots, r.fewestLeft);
  else std::printf("%s: %s\n", label.c_str(), LevelRater::Summary(r).c_str());
  return 0;
}

// Every line starts with "#", as do the other remarks around the table, which sets them apart from
// its rows.
void PrintReport(const char* what, const CurveReport& report) {
  for (const std::string& f : report.figures) std::printf("# %s: %s\n", what, f.c_str());
  for (const std::string& p : report.problems) std::printf("# %s: FAILS: %s\n", what, p.c_str());
  if (report.problems.empty()) std::printf("# %s: every rule holds\n", what);
}

// The measured columns of this player go into the table; the other player's stay.
bool WriteTable(const RatingRequest& o, const SolverOptions& player, const std::vector<LevelRating>& ratings,
                const std::vector<LevelLayout>& layouts) {
  std::vector<LevelTableRow> rows;
  for (size_t k = 0; k < ratings.size(); ++k) {
    // Levels count from 1 and the vectors from 0. This holds because RateAll adds one rating and
    // one layout per level, in order and without gaps.
    LevelTableRow row = LevelNames::Row(static_cast<int32_t>(k + 1));
    const LevelRating& r = ratings[k];
    // Must come before games is overwritten. If the row was measured over 20 games and this run
    // played 40, both win counts become -1; this player's is then filled in below and the other's
    // stays -1 until it is measured again.
    if (row.games != r.games) row.personWins = row.solverWins = -1;  // a count of other seeds no longer adds up
    row.games = r.games;
    if (player.player.kind == PlayerModel::Kind::Person) {
      row.personWins = r.wins;
      // Without a win, medianShots comes from lost games and is no measure for stars, so both
      // limits become 0.
      row.threeStarShots = r.wins > 0 ? r.quickShots : 0;
      row.twoStarShots = r.wins > 0 ? r.medianShots : 0;
    } else {
      row.solverWins = r.wins;
    }
    rows.push_back(row);
  }
  const std::string text = LevelTable::Format(rows);
  std::string error;
  if (!files::WriteAllBytes(o.writeTable, std::vector<uint8_t>(text.begin(), text.end()), error)) {
    std::fprintf(stderr, "bubblecomb: %s\n", error.c_str());
    return false;
  }
  std::printf("# wrote %s\n", o.writeTable.c_str());
  // The table is on disk by now; a broken rule is only printed and does not change the return
  // value.
  PrintReport("curve", LevelCurve::CheckRates(rows));
  PrintReport("variety", LevelCurve::CheckVariety(layouts));
  return true;
}

int RateAll(const RatingRequest& o) {
  const SolverOptions player = SolverOptionsFrom(o);
  std::printf("# player: %s, %ld games a level\n", player.player.Describe().c_str(), o.seeds);
  std::printf("%-5s %-18s %4s %7s %7s %9s %6s %7s %6s\n", "level", "name", "rows", "colours", "bubbles", "won",
              "median", "quarter", "worst");
  std::vector<LevelRating> ratings;
  std::vector<LevelLayout> layouts;
  // The number of levels is not known beforehand: the first one that can't be loaded ends the
  // table, so levels after a gap in the numbering are not reached.
  for (long n = 1;; ++n) {
    auto level = BuiltInLevel(n);
    if (!level) break;
    const LayoutFacts f = LevelRater::Facts(*level);
    LevelRating r = LevelRater::Rate(*level, static_cast<int32_t>(o.seeds), player);
    const std::string won = std::to_string(r.wins) + "/" + std::to_string(r.games);
    std::printf("%-5ld %-18s %4d %7d %7d %9s %6d %7d %6llu\n", n, LevelNames::Get(static_cast<int32_t>(n)).c_str(),
                f.rows, f.colours, f.bubbles, won.c_str(), r.medianShots, r.quickShots,
                static_cast<unsigned long long>(r.worstSeed));
    // Rating a level takes many games, so each row is shown as soon as it is ready.
    std::fflush(stdout);
    // Only the summed figures are needed from here on; dropping the single games keeps memory from
    // growing with levels times seeds.
    r.results.clear();
    ratings.push_back(std::move(r));
    layouts.push_back(std::move(*level));
  }
  if (ratings.empty()) {
    std::fprintf(stderr, "bubblecomb: no built-in levels were found under %s\n", Assets().Root().c_str());
    return 2;
  }
  // Reached only with at least one rating, so an empty asset folder can't replace an existing
  // table with an empty one.
  if (!o.writeTable.empty() && !WriteTable(o, player, ratings, layouts)) return 2;
  return 0;
}

}  // namespace

int RunRatingCommand(const RatingRequest& o) {
  // The solver's games run on the board's real code, whose log would drown the table.
  Log::SetEcho(false);
  // rateLevels takes precedence over a single level. The code is held in a variable so that the
  // echo is switched on again before returning, after failures too.
  const int code = o.rateLevels ? RateAll(o) : RateOne(o);
  Log::SetEcho(true);
  return code;
}

}  // namespace bubble
