/*
 * Measures how the built-in levels progress and how much they differ, and reports broken rules and
 * measured figures separately. CheckRates draws a straight line from the win rate of the last
 * teaching level to that of the last level and tests how far each level between strays from it,
 * then checks the solver's rates. CheckVariety compares each pair of layouts through Overlap and
 * counts full blocks and gapped top rows. Throughout, a cell of 0 or more is filled and a negative
 * one is empty. Nothing is kept between calls.
 */
#include "solver/LevelCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bubble {

namespace {

std::string Percent(double rate) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * rate);
  return buf;
}

double Rate(int32_t wins, int32_t games) { return games > 0 ? static_cast<double>(wins) / games : 0.0; }

// Mirror image on the honeycomb: even rows turn round, odd rows (half a bubble right) turn
// round within their first seven cells; an odd row's last cell has no mirror and stays.
LevelLayout Mirrored(const LevelLayout& l) {
  LevelLayout m = l;
  for (size_t i = 0; i < l.size(); ++i) {
    const size_t w = l[i].size();
    // In an odd row of eight, cells 0 to 6 swap ends and cell 7 stays. The test for zero width
    // keeps the unsigned subtraction from wrapping.
    const size_t span = i % 2 == 0 ? w : (w > 0 ? w - 1 : 0);
    for (size_t j = 0; j < span; ++j) m[i][j] = l[i][span - 1 - j];
  }
  return m;
}

// Unlike Mirrored this turns odd rows over their full width, last cell included, so the two differ
// wherever an odd row is not symmetrical.
LevelLayout Reversed(LevelLayout l) {
  for (auto& row : l) std::reverse(row.begin(), row.end());
  return l;
}

int32_t Cells(const LevelLayout& l) {
  int32_t n = 0;
  for (const auto& row : l)
    for (int32_t c : row) n += c >= 0;
  return n;
}

// Dividing by the larger count keeps a small layout inside a big one from counting as a copy: 24
// common cells between layouts of 30 and 40 give 24 / 40 = 0.6. Cells outside the other layout's
// bounds are never common but still count towards the size. Two empty layouts count as identical.
double Shared(const LevelLayout& a, const LevelLayout& b) {
  int32_t both = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (size_t j = 0; j < a[i].size() && j < b[i].size(); ++j) both += a[i][j] >= 0 && b[i][j] >= 0;
  const int32_t larger = std::max(Cells(a), Cells(b));
  return larger > 0 ? static_cast<double>(both) / larger : 1.0;
}

}  // namespace

double LevelCurve::Overlap(const LevelLayout& a, const LevelLayout& b) {
  // Turning only `a` is enough: for layouts of the same shape, turning `b` instead would pair up
  // the same cells.
  return std::max({Shared(a, b), Shared(Mirrored(a), b), Shared(Reversed(a), b)});
}

bool LevelCurve::IsBlock(const LevelLayout& layout) {
  bool any = false;
  for (const auto& row : layout) {
    const auto filled = std::count_if(row.begin(), row.end(), [](int32_t c) { return c >= 0; });
    if (filled == 0) continue;
    any = true;
    // In a row of eight, seven filled cells pass and six do not. Wholly empty rows were skipped
    // above, so blank space around a block does not matter.
    if (filled + 1 < static_cast<long>(row.size())) return false;
  }
  return any;
}

bool LevelCurve::HangsWithGaps(const LevelLayout& layout) {
  return !layout.empty() && std::any_of(layout[0].begin(), layout[0].end(), [](int32_t c) { return c < 0; });
}

CurveReport LevelCurve::CheckRates(const std::vector<LevelTableRow>& rows, const CurveRules& rules) {
  CurveReport out;
  auto problem = [&](const std::string& s) { out.problems.push_back(s); };
  const int32_t count = static_cast<int32_t>(rows.size());
  for (const LevelTableRow& r : rows)
    if (r.personWins < 0 || r.solverWins < 0 || r.games <= 0)
      problem("level " + std::to_string(r.number) + " has not been rated by both players");
  // Past this point each rate has a game count to divide by and at least one level follows the
  // teaching ones, which the line's division below relies on. A table too short for that returns
  // with no figures.
  if (!out.problems.empty() || count <= rules.teachingLevels) return out;

  // Takes a level number counted from 1 and finds its row by position, so the rows must be in
  // level order without gaps.
  auto person = [&](int32_t n) { return Rate(rows[n - 1].personWins, rows[n - 1].games); };
  for (int32_t n = 1; n <= rules.teachingLevels; ++n)
    if (person(n) < rules.teachingWinRate - 1e-9)
      problem("teaching level " + std::to_string(n) + " is won " + Percent(person(n)) + " of the time");
  // The two ends of the line are measured rates and not fixed targets, so the last level always
  // lies on it, up to rounding, and is judged by its own range instead.
  const double from = person(rules.teachingLevels), to = person(count);
  if (to < rules.lastLow - 1e-9 || to > rules.lastHigh + 1e-9)
    problem("the last level is won " + Percent(to) + " of the time, not " + Percent(rules.lastLow) + " to " +
            Percent(rules.lastHigh));
  double worst = 0;
  int32_t worstAt = 0;
  for (int32_t n = rules.teachingLevels + 1; n <= count; ++n) {
    const double t = static_cast<double>(n - rules.teachingLevels) / (count - rules.teachingLevels);
    // With 10 teaching levels of 50, and rates of 100% at level 10 and 40% at level 50, level 30
    // is halfway and should be won 70% of the time. A measured 55% is 15 points below, more than
    // the allowed 0.12, and is reported.
    const double line = from + t * (to - from);
    const double off = person(n) - line;
    if (std::fabs(off) > std::fabs(worst)) {
      worst = off;
      worstAt = n;
    }
    // The small margin, here and in the other comparisons, lets a rate exactly on its limit pass
    // despite rounding.
    if (std::fabs(off) > rules.offLine + 1e-9)
      problem("level " + std::to_string(n) + " is won " + Percent(person(n)) + " of the time, " +
              Percent(std::fabs(off)) + (off > 0 ? " above" : " below") + " the curve's " + Percent(line));
  }
  double solverWorst = 1;
  int32_t solverAt = 0;
  for (const LevelTableRow& r : rows) {
    const double s = Rate(r.solverWins, r.games);
    if (s < solverWorst) {
      solverWorst = s;
      solverAt = r.number;
    }
    if (s < rules.solverLow - 1e-9)
      problem("the solver wins level " + std::to_string(r.number) + " only " + Percent(s) + " of the time");
  }
  // The figures are added even when problems were found, so a failing table still shows its
  // measurements.
  out.figures.push_back("levels: " + std::to_string(count));
  out.figures.push_back("careful player at level " + std::to_string(rules.teachingLevels) + ": " + Percent(from) +
                        ", at the last level: " + Percent(to));
  out.figures.push_back("largest distance from the straight line: " + Percent(std::fabs(worst)) + " at level " +
                        std::to_string(worstAt) + " (at most " + Percent(rules.offLine) + ")");
  out.figures.push_back("the solver's lowest win rate: " + Percent(solverWorst) + " at level " +
                        std::to_string(solverAt) + " (at least " + Percent(rules.solverLow) + ")");
  return out;
}

CurveReport LevelCurve::CheckVariety(const std::vector<LevelLayout>& layouts, const CurveRules& rules) {
  CurveReport out;
  double closest = 0;
  std::string closestPair;
  for (size_t a = 0; a < layouts.size(); ++a)
    for (size_t b = a + 1; b < layouts.size(); ++b) {
      const double o = Overlap(layouts[a], layouts[b]);
      const std::string pair = std::to_string(a + 1) + " and " + std::to_string(b + 1);
      if (o > closest) {
        closest = o;
        closestPair = pair;
      }
      // Reaching the limit already counts as too alike, so here the margin makes the test
      // stricter, not looser.
      if (o >= rules.alike - 1e-9) out.problems.push_back("levels " + pair + " share " + Percent(o) + " of their cells");
    }
  const auto blocks = std::count_if(layouts.begin(), layouts.end(), IsBlock);
  const auto hanging = std::count_if(layouts.begin(), layouts.end(), HangsWithGaps);
  if (blocks > rules.mostBlocks)
    out.problems.push_back(std::to_string(blocks) + " levels are full blocks, at most " +
                           std::to_string(rules.mostBlocks) + " may be");
  // The share is not rounded: of five levels, half is 2.5, so two with gaps are too few and three
  // are enough.
  if (static_cast<double>(hanging) < rules.hangingShare * static_cast<double>(layouts.size()) - 1e-9)
    out.problems.push_back("only " + std::to_string(hanging) + " of " + std::to_string(layouts.size()) +
                           " levels have gaps in their top row");
  out.figures.push_back("most alike: levels " + closestPair + ", " + Percent(closest) + " of their cells (under " +
                        Percent(rules.alike) + ")");
  out.figures.push_back("full blocks: " + std::to_string(blocks) + " (at most " + std::to_string(rules.mostBlocks) +
                        "); hanging from a top row with gaps: " + std::to_string(hanging) + " of " +
                        std::to_string(layouts.size()));
  return out;
}

}  // namespace bubble
