#pragma once
// Boards drawn at random by the designer's rules (Grid.h): the daily puzzle's candidates. One
// seed gives the same board on every machine: the numbers come from a sequence of our own,
// integers only, since the standard library's distributions differ between libraries.
#include <cstdint>
#include <string>

#include "levelgen/DailyDate.h"
#include "levelgen/Grid.h"

namespace levelgen {

// splitmix64: small, fast, and the same everywhere.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in [0, n) for n >= 1.
  int Below(int n);

 private:
  uint64_t state_;
};

// A board that keeps every rule of CheckRules: a mirrored picture 5-8 rows deep in 3-5 of
// the six colours, the colours laid in patches so that groups form.
Grid RandomBoard(uint64_t seed);

// The daily puzzle's candidate k of a day: the board every device draws for it.
uint64_t DailyCandidateSeed(const DailyDate& date, int32_t candidate);
Grid DailyCandidate(const DailyDate& date, int32_t candidate);

// FNV-1a over the cells, row by row: pins a board in a test and names it in a log.
uint64_t Checksum(const Grid& grid);
std::string ChecksumText(const Grid& grid);  // 16 hex digits

}  // namespace levelgen
