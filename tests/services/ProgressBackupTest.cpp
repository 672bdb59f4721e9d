// Progress files: what an export carries, how an import merges, and that a damaged or
// foreign file is refused whole.
#include "services/ProgressBackup.h"

#include <gtest/gtest.h>

#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TestTempDir.h"

using namespace bubble;

namespace {

// Each test has its own temporary folder, in which stores and progress files are told apart by
// name.
class ProgressBackupTest : public ::testing::Test {
 protected:
  // Hands back the store it was given, so a call can be passed on or chained directly.
  eng::KeyValueStore& Open(eng::KeyValueStore& s, const std::string& name) {
    std::string error;
    s.Open(dir / name, error);
    return s;
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::string error;
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(eng::files::WriteAllBytes(dir / name, std::vector<uint8_t>(text.begin(), text.end()), error));
  }
  bctest::TempDir dir;
};

TEST_F(ProgressBackupTest, ExportThenImportIntoAFreshStoreGivesTheSameProgress) {
  eng::KeyValueStore mine, fresh;
  Open(mine, "mine.db");
  // Nine values go in and seven count as progress, the music switch among them. LaunchCounter and
  // DailyBoard do not travel.
  for (const auto& [k, v] : ProgressBackup::Entries{{"IsLevelUnlocked2", 1}, {"LevelStars1", 3},
                                                    {"LevelBestScore1", 480}, {"LevelFewestShots1", 3},
                                                    {"DailyStars20270115", 2}, {"BestScore", 9000},
                                                    {"MusicState", 0}, {"LaunchCounter", 41}, {"DailyBoard", 7}})
    mine.SetInt(k, v);
  std::string message;
  ASSERT_TRUE(ProgressBackup::ExportToFile(mine, dir / "p.txt", message)) << message;
  EXPECT_NE(message.find(dir / "p.txt"), std::string::npos);
  ASSERT_TRUE(ProgressBackup::ImportFromFile(Open(fresh, "fresh.db"), dir / "p.txt", message)) << message;
  // Keeps only the progress keys, so the two stores can be compared whole although mine also holds
  // values that stay on the device.
  auto progress = [](const eng::KeyValueStore& s) {
    ProgressBackup::Entries out;
    for (const auto& e : s.Entries())
      if (ProgressBackup::IsProgressKey(e.first)) out.push_back(e);
    return out;
  };
  EXPECT_EQ(progress(fresh), progress(mine));
  EXPECT_EQ(progress(mine).size(), 7u);
  // What belongs to this device stays here.
  EXPECT_FALSE(fresh.HasKey("LaunchCounter"));
  EXPECT_FALSE(fresh.HasKey("DailyBoard"));
}

TEST_F(ProgressBackupTest, ImportKeepsTheBetterResultOfEachLevel) {
  eng::KeyValueStore s;
  Open(s, "s.db");
  for (const auto& [k, v] : ProgressBackup::Entries{{"LevelStars1", 3}, {"LevelStars2", 1},
                                                    {"LevelBestScore1", 900}, {"LevelFewestShots1", 4},
                                                    {"LevelFewestShots2", 9}, {"IsLevelUnlocked3", 1},
                                                    {"BestScore", 500}, {"SoundState", 1}})
    s.SetInt(k, v);
  // The merge goes by the kind of key. Stars and scores keep the higher value, fewest shots the
  // lower, and an unlocked level is never locked again. The sound switch simply takes the imported
  // value.
  const ProgressBackup::Entries theirs = {
      {"LevelStars1", 2},       {"LevelStars2", 3},      {"LevelBestScore1", 700}, {"LevelFewestShots1", 6},
      {"LevelFewestShots2", 5}, {"IsLevelUnlocked3", 0}, {"IsLevelUnlocked4", 1},  {"BestScore", 800},
      {"SoundState", 0},        {"LevelStars9", 2}};
  // The result counts the values that changed: LevelStars2, LevelFewestShots2, IsLevelUnlocked4,
  // BestScore, SoundState and LevelStars9 make 6. The other four keep what was there.
  EXPECT_EQ(ProgressBackup::Merge(theirs, s), 6);
  const ProgressBackup::Entries expected = {
      {"LevelStars1", 3},       {"LevelStars2", 3},      {"LevelBestScore1", 900}, {"LevelFewestShots1", 4},
      {"LevelFewestShots2", 5}, {"IsLevelUnlocked3", 1}, {"IsLevelUnlocked4", 1},  {"BestScore", 800},
      {"SoundState", 0},        {"LevelStars9", 2}};
  for (const auto& [k, v] : expected) EXPECT_EQ(s.GetInt(k, -1), v) << k;
}

TEST_F(ProgressBackupTest, ADamagedOrForeignFileIsRefusedAndChangesNothing) {
  eng::KeyValueStore source;
  Open(source, "source.db").SetInt("LevelStars1", 2);
  source.SetInt("IsLevelUnlocked2", 1);
  const std::string good = ProgressBackup::Export(source);
  // The same lines with a checksum that fits them: a file edited by hand or by a program.
  auto signedText = [](const std::string& lines) {
    eng::KeyValueStore none;
    // An empty store exports just the header and a checksum line, and cutting at the checksum
    // leaves the header to build on.
    std::string head = ProgressBackup::Export(none);
    head = head.substr(0, head.find("checksum"));
    std::string body = head + lines;
    // This is 32-bit FNV-1a: XOR the byte first, then multiply, with the unsigned overflow
    // wrapping round. It covers the header and the entry lines but not the checksum line.
    uint32_t h = 2166136261u;
    for (unsigned char c : body) h = (h ^ c) * 16777619u;
    // Eight hex digits and the closing zero byte.
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", h);
    return body + "checksum " + sum + "\n";
  };
  std::string flipped = good;
  // The value stands 7 characters after the start of the match. Three stars is a legal value, so
  // only the checksum can give the change away.
  flipped[flipped.find("Stars1 2") + 7] = '3';
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "not a Bubblecomb progress file"},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0", "not a Bubblecomb progress file"},
      {"another game's", "Highscores 1\nAlice 100\n", "not a Bubblecomb progress file"},
      {"from a newer game", "Bubblecomb progress 2\nchecksum 00000000\n", "newer version"},
      {"a value changed", flipped, "checksum does not match"},
      {"cut short", good.substr(0, good.size() / 2), "end is missing"},
      {"no checksum", good.substr(0, good.find("checksum")), "end is missing"},
      {"four stars", signedText("LevelStars1 4\n"), "line 2"},
      {"an unknown key", signedText("LevelStars1 3\nCoins 99999\n"), "line 3"},
      {"no value", signedText("LevelStars1\n"), "line 2"},
      {"a level 0", signedText("LevelStars0 3\n"), "line 2"},
      {"too large", "Bubblecomb progress 1\n" + std::string(ProgressBackup::kMaxBytes, 'x'), "larger than"},
  };
  for (const Case& c : cases) {
    eng::KeyValueStore target;
    // The distance from the start of the array is the case's index, so each case gets a store file
    // of its own and starts with one star.
    Open(target, std::string("t-") + std::to_string(&c - cases) + ".db").SetInt("LevelStars1", 1);
    WriteText("in.txt", c.text);
    std::string message;
    EXPECT_FALSE(ProgressBackup::ImportFromFile(target, dir / "in.txt", message)) << c.what;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find("Nothing was imported"), std::string::npos) << c.what << ": " << message;
    ASSERT_EQ(target.Entries().size(), 1u) << c.what;
    EXPECT_EQ(target.GetInt("LevelStars1", 0), 1) << c.what;
  }
  // A file that went through a mail program with Windows line ends still reads.
  std::string crlf;
  // The checksum line still holds the sum of the text with plain line ends, so Parse has to leave
  // the added carriage returns out of its own sum.
  for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  ProgressBackup::Entries entries;
  std::string error;
  EXPECT_TRUE(ProgressBackup::Parse(crlf, entries, error)) << error;
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(ProgressBackupTest, AMissingFileSaysSo) {
  eng::KeyValueStore s;
  std::string message;
  // The store is opened within the call. Only the progress file is missing, so that is what the
  // message has to name as the cause.
  EXPECT_FALSE(ProgressBackup::ImportFromFile(Open(s, "s.db"), dir / "nothing.txt", message));
  EXPECT_NE(message.find("Nothing was imported: cannot read"), std::string::npos) << message;
}

}  // namespace
