#include "platform/storage/SaveListener.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TestTempDir.h"

namespace {

// Counts the notifications while it lives.
struct CountingListener {
  int count = 0;
  CountingListener() { eng::SetSaveListener([this] { ++count; }); }
  ~CountingListener() { eng::SetSaveListener(nullptr); }
};

}  // namespace

// The browser build copies the data folder out only when told, so every change that reaches
// a file must be told exactly once, and reads and failures never.
TEST(SaveListenerTest, EveryPreferenceChangeIsToldOnceAndReadsAreNot) {
  bctest::TempDir dir;
  eng::KeyValueStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / "prefs.db", error)) << error;
  CountingListener heard;
  EXPECT_TRUE(store.SetInt("SoundOn", 0));
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(store.GetInt("SoundOn", 1), 0);
  EXPECT_TRUE(store.HasKey("SoundOn"));
  (void)store.Entries();
  EXPECT_EQ(heard.count, 1);
  EXPECT_TRUE(store.DeleteKey("SoundOn"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_EQ(heard.count, 3);
  store.Close();
  EXPECT_FALSE(store.SetInt("SoundOn", 1));
  EXPECT_EQ(heard.count, 3);
}

TEST(SaveListenerTest, ATemporaryStoreHasNothingToCopy) {
  bctest::TempDir dir;
  eng::KeyValueStore store;
  std::string error;
  // A file where the folder should be: the store falls back to memory.
  ASSERT_TRUE(eng::files::WriteAllBytes(dir / "file", "x", 1, error)) << error;
  EXPECT_FALSE(store.Open(dir / "file/prefs.db", error));
  ASSERT_TRUE(store.IsOpen());
  ASSERT_FALSE(store.IsPersistent());
  CountingListener heard;
  EXPECT_TRUE(store.SetInt("Level", 3));
  EXPECT_EQ(heard.count, 0);
}

TEST(SaveListenerTest, FileWritesAndDeletesAreToldButFailuresAndMissingFilesAreNot) {
  bctest::TempDir dir;
  std::string error;
  CountingListener heard;
  ASSERT_TRUE(eng::files::WriteAllBytes(dir / "1.png", "png", 3, error)) << error;
  EXPECT_EQ(heard.count, 1);
  EXPECT_FALSE(eng::files::WriteAllBytes(dir / "no/such/folder.png", "png", 3, error));
  EXPECT_EQ(heard.count, 1);
  ASSERT_TRUE(eng::files::DeleteFile(dir / "1.png", error)) << error;
  EXPECT_EQ(heard.count, 2);
  ASSERT_TRUE(eng::files::DeleteFile(dir / "1.png", error)) << error;  // already gone: nothing changed
  EXPECT_EQ(heard.count, 2);
}

// The browser copies the folder out the moment it is told: a change told from inside its
// transaction would be copied half-written (the journal still there, the value not yet in).
TEST(SaveListenerTest, AReadAndWriteInOneTransactionIsToldOnceAfterItsCommit) {
  bctest::TempDir dir;
  eng::KeyValueStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / "prefs.db", error)) << error;
  ASSERT_TRUE(store.SetInt("LaunchCounter", 4));
  std::vector<int32_t> seenByAnotherCopy;
  eng::SetSaveListener([&] {
    eng::KeyValueStore other;
    std::string why;
    EXPECT_TRUE(other.Open(dir / "prefs.db", why)) << why;
    seenByAnotherCopy.push_back(other.GetInt("LaunchCounter"));
  });
  int32_t now = 0;
  EXPECT_TRUE(store.Update("LaunchCounter", 0, [](int32_t v) { return v + 1; }, &now));
  eng::SetSaveListener(nullptr);
  EXPECT_EQ(now, 5);
  EXPECT_EQ(seenByAnotherCopy, std::vector<int32_t>{5});
}
