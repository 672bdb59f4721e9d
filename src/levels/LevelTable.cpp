/*
 * Turns the level table's text into rows and back, and grades a clear by a row's thresholds. Parse
 * cuts each line at its tabs, reads the figures and keeps a row only if it continues the
 * numbering; Format writes the same columns, with "-" for figures not measured.
 */
#include "levels/LevelTable.h"

#include <charconv>
#include <algorithm>
#include <string_view>

namespace bubble {

namespace {

// A whole number, or -1 for "-" and anything unreadable.
int32_t Field(std::string_view s) {
  int32_t v = -1;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that doesn't fit, so "12x" parses as 12 and only the
  // end check rejects it.
  if (err != std::errc{} || end != s.data() + s.size() || v < 0) return -1;
  return v;
}

// Keeps empty fields so later columns hold their place, and returns at least one field, so f[0]
// exists. The views point into the caller's text.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    const size_t tab = line.find('\t', from);
    out.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return out;
    from = tab + 1;
  }
}

std::string Number(int32_t v, bool measured) { return measured ? std::to_string(v) : "-"; }

}  // namespace

// With thresholds 6 and 7, 6 shots give 3 stars, 7 give 2 and 8 give 1.
int32_t LevelTableRow::Stars(int32_t shots) const {
  if (!HasThresholds()) return 1;
  if (shots <= threeStarShots) return 3;
  return shots <= twoStarShots ? 2 : 1;
}

std::vector<LevelTableRow> LevelTable::Parse(const std::string& text, std::vector<std::string>* problems) {
  std::vector<LevelTableRow> rows;
  size_t lineNo = 0, from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + from, end - from);
    from = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = Split(line);
    LevelTableRow row;
    row.number = Field(f[0]);
    if (f.size() > 1) row.name = std::string(f[1]);
    // Keeps rows[i].number equal to i + 1, which LevelNames::Row relies on to index by level
    // number.
    if (row.number != static_cast<int32_t>(rows.size()) + 1 || row.name.empty()) {
      if (problems)
        problems->push_back("line " + std::to_string(lineNo) + ": expected level " + std::to_string(rows.size() + 1) +
                            " with a name");
      continue;
    }
    auto at = [&](size_t k) { return k < f.size() ? Field(f[k]) : -1; };
    // Shots and games turn -1 into 0, their "not measured"; wins keep -1, because 0 wins is a real
    // result.
    row.threeStarShots = std::max(0, at(2));
    row.twoStarShots = std::max(0, at(3));
    row.personWins = at(4);
    row.solverWins = at(5);
    row.games = std::max(0, at(6));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string LevelTable::Format(const std::vector<LevelTableRow>& rows) {
  std::string out = kHeader;
  for (const LevelTableRow& r : rows) {
    out += std::to_string(r.number) + "\t" + r.name + "\t" + Number(r.threeStarShots, r.threeStarShots > 0) + "\t" +
           Number(r.twoStarShots, r.twoStarShots > 0) + "\t" + Number(r.personWins, r.personWins >= 0) + "\t" +
           Number(r.solverWins, r.solverWins >= 0) + "\t" + Number(r.games, r.games > 0) + "\n";
  }
  return out;
}

}  // namespace bubble
