// A game killed at any moment while it saves (a phone's task killer, a power cut of the
// process) loses at most the save in progress: the preference store still passes SQLite's
// integrity check, its log (caught at any point of being copied into the file) is taken
// for its own at the next start and leaves the main file holding every value, every level
// file is a whole PNG of one layout, and no temporary file outlives the next start. BC_KILL_ROUNDS=N runs more rounds than the 50 of CI.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/image/Png.h"
#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TestTempDir.h"

namespace files = eng::files;

namespace {

constexpr int kLevelFiles = 5;

// Save number n: every pixel follows from n, so a file mixing two saves shows.
eng::Image LevelPicture(uint32_t n) {
  eng::Image image(8, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x)
      image.SetPixel(x, y, {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(x * 12 + y),
                            static_cast<uint8_t>(255 - (n % 7))});
  return image;
}

[[noreturn]] void SaveForever(const std::string& dir) {
  eng::KeyValueStore store;
  std::string error;
  store.Open(dir + "/prefs.db", error);
  files::CreateDirectory(dir + "/CreatedLevels", error);
  for (uint32_t n = 0;; ++n) {
    store.Update("LaunchCounter", 0, [](int32_t v) { return v + 1; });
    store.SetInt("IsLevelUnlocked" + std::to_string(n % 20), static_cast<int32_t>(n & 1));
    std::vector<uint8_t> png;
    eng::EncodePng(LevelPicture(n), png, error);
    files::WriteAllBytes(dir + "/CreatedLevels/" + std::to_string(n % kLevelFiles + 1) + ".png", png, error);
  }
}

// Looks without changing anything: closing does not copy the log into the file.
std::string IntegrityCheck(const std::string& path, int32_t& counter, const char* uri = "") {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(("file:" + path + uri).c_str(), &db, (*uri ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'LaunchCounter'", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      counter = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return verdict;
}

int CountTemporaries(const bctest::TempDir& dir) {
  int n = 0;
  for (const auto& name : dir.Entries()) n += files::IsTemporaryName(name);
  for (const auto& e : std::filesystem::directory_iterator(dir / "CreatedLevels"))
    n += files::IsTemporaryName(e.path().filename().string());
  return n;
}

}  // namespace

TEST(CrashSafetyTest, KillingAGameWhileItSavesLosesNothingAndLeavesNothingBehind) {
  const char* rounds = std::getenv("BC_KILL_ROUNDS");
  const int kRounds = rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 50;
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  bctest::TempDir dir;
  int32_t lastCounter = 0;
  int leftBeforeRestart = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir.path());
    // The first round waits long enough for the store and the folder to exist.
    int ms = round == 0 ? 150 : std::uniform_int_distribution<int>(2, 40)(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    int32_t counter = -1;
    EXPECT_EQ(IntegrityCheck(dir / "prefs.db", counter), "ok");
    EXPECT_GE(counter, lastCounter) << "a committed launch count went missing";
    lastCounter = counter;
    {
      eng::KeyValueStore store;
      std::string error;
      EXPECT_TRUE(store.Open(dir / "prefs.db", error)) << error;
      EXPECT_EQ(store.GetInt("LaunchCounter"), counter);
    }
    int32_t inMainFile = -1;
    EXPECT_EQ(IntegrityCheck(dir / "prefs.db", inMainFile, "?immutable=1"), "ok");
    EXPECT_EQ(inMainFile, counter) << "the open left the count in the log only";
    for (int f = 1; f <= kLevelFiles; ++f) {
      std::string path = dir / ("CreatedLevels/" + std::to_string(f) + ".png");
      if (!files::FileExists(path)) continue;
      eng::Image image;
      std::string error;
      ASSERT_TRUE(eng::LoadPngFile(path, image, error)) << error;
      eng::Color32 first = image.GetPixel(0, 0);
      uint32_t n = first.r | (uint32_t{first.g} << 8);
      EXPECT_EQ(n % kLevelFiles + 1, static_cast<uint32_t>(f)) << path;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(image.GetPixel(x, y), LevelPicture(n).GetPixel(x, y)) << path;
    }
    // What the game does when it starts again.
    leftBeforeRestart += CountTemporaries(dir);
    files::RemoveStaleTemporaries(dir.path());
    files::RemoveStaleTemporaries(dir / "CreatedLevels");
    EXPECT_EQ(CountTemporaries(dir), 0);
  }
  EXPECT_GT(lastCounter, 0) << "the child never got to save";
  // Temporaries are unnamed while they are written; one can only be left in the moment
  // between naming it and the rename.
  EXPECT_LE(leftBeforeRestart, kRounds / 10);
  std::printf("%d kills, %d saves of the launch counter, %d temporaries left before a restart\n", kRounds, lastCounter,
              leftBeforeRestart);
}
