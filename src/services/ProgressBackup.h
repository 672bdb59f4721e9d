#pragma once
// The player's progress as one small text file, to move it to another device: unlocks, stars
// and bests of each level, the daily puzzles' stars, the survival best and the switches.
//
//   Bubblecomb progress 1
//   BestScore 1250
//   IsLevelUnlocked2 1
//   LevelStars1 3
//   ...
//   checksum 5d0c2f1a
//
// The first line names the format and its version, then one "key value" line per stored
// preference, then the checksum (FNV-1a, 32 bits, of every line before it, each ended by a
// newline). A file that is not ours, from a newer version, damaged or edited by hand is
// refused whole: importing it changes nothing. Importing merges: each level keeps its better
// result (more stars, a higher score, fewer shots; an unlock is never taken back), and the
// switches take the file's values.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/KeyValueStore.h"

namespace bubble {

class ProgressBackup {
 public:
  static constexpr const char* kHeader = "Bubblecomb progress";
  static constexpr int32_t kVersion = 1;
  static constexpr size_t kMaxBytes = 256 * 1024;
  // The file an export in the game writes, in the data folder.
  static constexpr const char* kFileName = "bubblecomb-progress.txt";

  using Entries = std::vector<std::pair<std::string, int32_t>>;

  // The progress keys of the store as the file's text.
  static std::string Export(const eng::KeyValueStore& store);
  // Reads a file's text; false with `error` saying why it is refused.
  static bool Parse(const std::string& text, Entries& out, std::string& error);
  // Merges parsed entries into the store, each key in its own transaction; returns how many
  // values changed (`failed`, when given, counts the values the store refused).
  static int32_t Merge(const Entries& entries, eng::KeyValueStore& store, int32_t* failed = nullptr);

  // Both at once, on files: what --export-progress / --import-progress and the settings'
  // buttons do. `message` is what to tell the player, on success too.
  static bool ExportToFile(const eng::KeyValueStore& store, const std::string& path, std::string& message);
  static bool ImportFromFile(eng::KeyValueStore& store, const std::string& path, std::string& message);
  // A file's text that came another way (the browser's file picker); `from` names it in the message.
  static bool ImportText(eng::KeyValueStore& store, const std::string& text, const std::string& from,
                         std::string& message);

  // Whether a preference is progress the file carries (the launch counter and what the
  // game keeps for itself on this device are not).
  static bool IsProgressKey(const std::string& key);
};

}  // namespace bubble
