/*
 * Turns the progress entries of a key-value store into checksummed text and merges such text back
 * in. One rule table decides which keys count, which values are valid and how two values combine;
 * Export, Parse and Merge all look keys up in it through FindRule, so a new kind of progress needs
 * only a row there. An import runs Parse to the end before Merge touches the store, which is what
 * makes a refused file harmless. The file functions wrap the text ones and word the outcome for
 * the player.
 */
#include "services/ProgressBackup.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/storage/Files.h"

namespace bubble {
namespace {

enum class Keep { Higher, FewerShots, Theirs };

// What the file may carry and how each merges. A numbered key is the name and a number
// (a level, or a day as 20270115); its value must lie in [lo, hi].
struct Rule {
  const char* name;
  bool numbered;
  Keep keep;
  int32_t lo, hi;
};

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Each lower limit is 0, so a negative number gets through ParseInt but is refused by the range
// check in Parse. No name is another name plus digits, so a key matches one row at most and the
// order of rows is free.
constexpr Rule kRules[] = {
    {"IsLevelUnlocked", true, Keep::Higher, 0, 1},
    {"LevelStars", true, Keep::Higher, 0, 3},
    {"LevelBestScore", true, Keep::Higher, 0, kMaxInt},
    {"LevelFewestShots", true, Keep::FewerShots, 0, kMaxInt},
    {"DailyStars", true, Keep::Higher, 0, 3},
    {"BestScore", false, Keep::Higher, 0, kMaxInt},
    {"SoundState", false, Keep::Theirs, 0, 1},
    {"MusicState", false, Keep::Theirs, 0, 1},
    {"LandingPreview", false, Keep::Theirs, 0, 1},
    {"ReducedMotion", false, Keep::Theirs, 0, 1},
    {"Vibration", false, Keep::Theirs, 0, 1},
};

const Rule* FindRule(const std::string& key) {
  for (const Rule& r : kRules) {
    const std::string name = r.name;
    if (!r.numbered) {
      if (key == name) return &r;
      continue;
    }
    // A numbered key needs one to nine digits after the name: "DailyStars20270115" has eight,
    // while a bare "DailyStars" fails here.
    if (key.size() <= name.size() || key.size() > name.size() + 9 || key.compare(0, name.size(), name) != 0)
      continue;
    const std::string number = key.substr(name.size());
    // Refusing a leading zero gives each number a single spelling, so "LevelStars07" cannot stand
    // beside "LevelStars7". Number 0 is refused with it.
    if (number[0] == '0' || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    return &r;
  }
  return nullptr;
}

uint32_t Fnv1a(const std::string& text) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended before the XOR, so
  // the sum is the same whether char is signed or not.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::string Hex(uint32_t v) {
  // Eight digits and the terminator. Parse compares the checksum as text, so the zero padding and
  // lower case are part of the format.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

bool ParseInt(const std::string& s, int32_t& out) {
  // Eleven characters fit "-2147483648", the longest valid value, and keep the sum below far from
  // overflowing 64 bits. On failure `out` keeps its old value.
  if (s.empty() || s.size() > 11) return false;
  size_t k = s[0] == '-' ? 1 : 0;
  if (k == s.size()) return false;
  int64_t v = 0;
  for (; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > kMaxInt) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool ProgressBackup::IsProgressKey(const std::string& key) { return FindRule(key) != nullptr; }

std::string ProgressBackup::Export(const eng::KeyValueStore& store) {
  std::string body = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
  for (const auto& [key, value] : store.Entries())
    if (IsProgressKey(key)) body += key + " " + std::to_string(value) + "\n";
  return body + "checksum " + Hex(Fnv1a(body)) + "\n";
}

bool ProgressBackup::Parse(const std::string& text, Entries& out, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "it is too large to be a Bubblecomb progress file";
    return false;
  }
  // Lines, with the ends a mail program or an editor on another system may have changed.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The carriage return goes before the checksum is computed, so a file whose line ends became
    // CRLF still matches.
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const std::string header = std::string(kHeader) + " ";
  if (lines.empty() || lines[0].compare(0, header.size(), header) != 0) {
    error = "it is not a Bubblecomb progress file";
    return false;
  }
  int32_t version = 0;
  // The version is judged before the checksum and the entries, so a file from a later format gets
  // the advice to update and is not called damaged.
  if (!ParseInt(lines[0].substr(header.size()), version) || version < 1) {
    error = "it is not a Bubblecomb progress file";
    return false;
  }
  if (version > kVersion) {
    error = "it was written by a newer version of Bubblecomb (format " + std::to_string(version) +
            "); update the game to import it";
    return false;
  }
  const std::string sumPrefix = "checksum ";
  // Two lines are enough: a header and a checksum with no entries between them import as an empty
  // list.
  if (lines.size() < 2 || lines.back().compare(0, sumPrefix.size(), sumPrefix) != 0) {
    error = "it is damaged: its end is missing";
    return false;
  }
  std::string body;
  // Rebuilds the text as Export summed it, header included and each line ended by a single
  // newline.
  for (size_t k = 0; k + 1 < lines.size(); ++k) body += lines[k] + "\n";
  if (lines.back().substr(sumPrefix.size()) != Hex(Fnv1a(body))) {
    error = "it is damaged: its checksum does not match";
    return false;
  }
  Entries entries;
  for (size_t k = 1; k + 1 < lines.size(); ++k) {
    const std::string& line = lines[k];
    const size_t space = line.find(' ');
    int32_t value = 0;
    const Rule* rule = space == std::string::npos ? nullptr : FindRule(line.substr(0, space));
    // A line without a space has no rule, and the short circuit then skips the parsing of its
    // value.
    if (!rule || !ParseInt(line.substr(space + 1), value) || value < rule->lo || value > rule->hi) {
      error = "it is damaged: line " + std::to_string(k + 1) + " (\"" + line.substr(0, 40) + "\") is not progress";
      return false;
    }
    entries.emplace_back(line.substr(0, space), value);
  }
  // Handed over only once each line has passed, so a refusal leaves the caller's `out` as it was.
  out = std::move(entries);
  return true;
}

int32_t ProgressBackup::Merge(const Entries& entries, eng::KeyValueStore& store, int32_t* failed) {
  int32_t changed = 0;
  if (failed) *failed = 0;
  for (const auto& [key, theirs] : entries) {
    const Rule* rule = FindRule(key);
    if (!rule) continue;
    const bool had = store.HasKey(key);
    const int32_t before = store.GetInt(key, 0);
    // Update hands this the stored value as `mine` and takes the result as the new one. `had`
    // tells a missing key from a stored 0, which look alike through the default of 0.
    auto better = [rule, theirs = theirs, had](int32_t mine) {  // a copy: clang 14 captures no binding
      switch (rule->keep) {
        case Keep::Higher:
          return had ? std::max(mine, theirs) : theirs;
        case Keep::FewerShots:  // 0: no clear counted yet
          // With 12 stored, 9 from the file gives 9 and 0 from the file leaves 12; with 0 stored,
          // 9 from the file gives 9.
          return !had || mine == 0 ? theirs : theirs == 0 ? mine : std::min(mine, theirs);
        case Keep::Theirs:
          break;
      }
      return theirs;
    };
    int32_t now = before;
    if (!store.Update(key, 0, better, &now)) {
      if (failed) ++*failed;
    } else if (now != before || !had) {
      ++changed;
    }
  }
  return changed;
}

bool ProgressBackup::ExportToFile(const eng::KeyValueStore& store, const std::string& path, std::string& message) {
  const std::string text = Export(store);
  std::string error;
  if (!eng::files::WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()), error)) {
    message = "Could not write the progress file: " + error;
    return false;
  }
  message = "Progress saved to " + path;
  return true;
}

bool ProgressBackup::ImportFromFile(eng::KeyValueStore& store, const std::string& path, std::string& message) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::files::ReadAllBytes(path, bytes, error, kMaxBytes + 1)) {
    message = "Nothing was imported: " + error + ".";
    return false;
  }
  return ImportText(store, std::string(bytes.begin(), bytes.end()), path, message);
}

bool ProgressBackup::ImportText(eng::KeyValueStore& store, const std::string& text, const std::string& from,
                                std::string& message) {
  Entries entries;
  std::string error;
  if (!Parse(text, entries, error)) {
    message = "Nothing was imported from " + from + ": " + error + ".";
    return false;
  }
  int32_t failed = 0;
  const int32_t changed = Merge(entries, store, &failed);
  // The values that were stored stay merged although this reports failure. Importing the same file
  // again does no harm, since merging a value twice gives the same result as once.
  if (failed > 0) {
    message = "Progress from " + from + " was not all kept: " + std::to_string(failed) + " of " +
              std::to_string(entries.size()) + " values could not be stored (" + store.LastError() + ").";
    return false;
  }
  message = "Progress imported from " + from + ": " + std::to_string(changed) +
            (changed == 1 ? " value" : " values") + " improved or set.";
  return true;
}

}  // namespace bubble
