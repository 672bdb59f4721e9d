/*
 * Runs the solver from the command line, for one level or for the whole built-in catalogue.
 * RunRatingCommand silences the log and picks RateOne or RateAll; both load a layout, pass it to
 * LevelRater and print to standard output. With the progress option RateOne prints lines meant for
 * a program, which RatingProcess reads from a pipe. Complaints go to standard error.
 */
#include "solver/RatingCommand.h"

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
#include "solver/LevelRating.h"

namespace bubble {

using namespace eng;

namespace {

// An asset that cannot be read and one that is not a valid PNG both give nullopt; the reason is
// dropped.
std::optional<LevelLayout> BuiltInLevel(long n) {
  std::vector<uint8_t> bytes;
  std::string error;
  Image image;
  if (!Assets().Read("Data/Levels/" + std::to_string(n), bytes, error) || !DecodePng(bytes, image, error))
    return std::nullopt;
  return LevelLoader::GetBubbleTypesFromImage(image, GameColorMappings()->mappings);
}

// Decides between a level number and a file path. The limit of six digits keeps the value at
// 999999 or below, so neither stol nor the cast to int32_t can overflow; a longer run of digits is
// taken as a path.
bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int RateOne(const Options& o) {
  LevelLayout layout;
  std::string label;
  if (AllDigits(o.rateLevel)) {
    const long n = std::stol(o.rateLevel);
    // "0" passes the digit test but is no level, so it is refused here.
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
      // Into a pipe, standard output is buffered in blocks. Without the flush the reader would get
      // the counts in one lump at the end.
      std::fflush(stdout);
    };
  const LevelRating r = LevelRater::Rate(layout, static_cast<int32_t>(o.seeds), {}, progress);
  if (!r.error.empty()) {
    std::fprintf(stderr, "bubblecomb: cannot rate %s: %s\n", label.c_str(), r.error.c_str());
    return 2;
  }
  // For example "result 17 20 12": wins, games, median shots. RatingProcess::HandleLine expects
  // this order and these words, so change both together.
  if (o.progress) std::printf("result %d %d %d\n", r.wins, r.games, r.medianShots);
  else std::printf("%s: %s\n", label.c_str(), LevelRater::Summary(r).c_str());
  return 0;
}

int RateAll(const Options& o) {
  std::printf("%-5s %-18s %4s %7s %7s %9s %6s %6s\n", "level", "name", "rows", "colours", "bubbles", "won", "median",
              "worst");
  int rated = 0;
  // Levels are numbered without gaps from 1; the first number that does not load ends the table.
  for (long n = 1;; ++n) {
    auto level = BuiltInLevel(n);
    if (!level) break;
    const LayoutFacts f = LevelRater::Facts(*level);
    const LevelRating r = LevelRater::Rate(*level, static_cast<int32_t>(o.seeds));
    const std::string won = std::to_string(r.wins) + "/" + std::to_string(r.games);
    std::printf("%-5ld %-18s %4d %7d %7d %9s %6d %6llu\n", n, LevelNames::Get(static_cast<int32_t>(n)).c_str(), f.rows,
                f.colours, f.bubbles, won.c_str(), r.medianShots, static_cast<unsigned long long>(r.worstSeed));
    // Shows each row as soon as its level is done, even when the output is redirected.
    std::fflush(stdout);
    ++rated;
  }
  if (rated == 0) {
    std::fprintf(stderr, "bubblecomb: no built-in levels were found under %s\n", Assets().Root().c_str());
    return 2;
  }
  return 0;
}

}  // namespace

// Both paths return a code instead of exiting, so the echo is always switched on again. Their own
// output uses printf and is not affected by it.
int RunRatingCommand(const Options& o) {
  // The solver's games run on the board's real code, whose log would drown the table.
  Log::SetEcho(false);
  const int code = o.rateLevels ? RateAll(o) : RateOne(o);
  Log::SetEcho(true);
  return code;
}

}  // namespace bubble
