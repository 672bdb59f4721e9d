/*
 * Checks what the preference service reads, writes and counts. Starting Prefs adds one to the
 * launch counter, and its setters write through to the store file at once. Stored and Store open
 * that file on their own, so a test can prepare values before Boot and read back what really
 * reached the file.
 */
#include "services/Prefs.h"

#include "platform/app/Dump.h"
#include "platform/appinfo/Application.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TestTempDir.h"
#include "support/SaveFolderFixture.h"

using namespace eng;
using namespace bubble;

class PrefsTest : public SaveFolderTest {
 protected:
  Prefs* Boot() { return GameObject::Create("Prefs")->AddComponent<Prefs>(); }
  // What another run of the game would find in the file.
  int32_t Stored(const std::string& key, int32_t def) {
    // A separate store on the same file shows what was written out, not what Prefs holds in
    // memory.
    KeyValueStore s;
    std::string err;
    s.Open(dir / Prefs::kStoreFileName, err);
    return s.GetInt(key, def);
  }
  void Store(const std::string& key, int32_t v) {
    KeyValueStore s;
    std::string err;
    s.Open(dir / Prefs::kStoreFileName, err);
    s.SetInt(key, v);
  }
};

TEST_F(PrefsTest, FreshInstallReadsTheDefaultsAfterStartUp) {
  Prefs* p = Boot();
  EXPECT_EQ(Prefs::Instance(), p);
  EXPECT_EQ(p->LaunchCounter(), 1);
  EXPECT_TRUE(p->IsSoundOn());
  EXPECT_TRUE(p->IsMusicOn());
  EXPECT_EQ(p->BestScore(), 0);
  EXPECT_TRUE(p->IsLevelUnlocked(1));
  EXPECT_FALSE(p->IsLevelUnlocked(2));
  // The game would not write -7, so getting it back would mean the key is missing from the file.
  EXPECT_EQ(Stored("LaunchCounter", -7), 1);
}

TEST_F(PrefsTest, OnlyAStoredOneReadsAsOn) {
  Store("SoundState", 2);
  Store("MusicState", -1);
  // Level 1 is unlocked when nothing is stored, but a stored 0 overrides that default.
  Store("IsLevelUnlocked1", 0);
  Store("IsLevelUnlocked3", 1);
  Prefs* p = Boot();
  EXPECT_FALSE(p->IsSoundOn());
  EXPECT_FALSE(p->IsMusicOn());
  EXPECT_FALSE(p->IsLevelUnlocked(1));
  EXPECT_TRUE(p->IsLevelUnlocked(3));
}

TEST_F(PrefsTest, WritesGoToTheFileUnderPlainDecimalKeys) {
  Prefs* p = Boot();
  p->SetLevelUnlockStatus(10, true);
  p->SetIsSoundOn(false);
  p->SetBestScore(1234);
  EXPECT_EQ(p->LevelKey(10), "IsLevelUnlocked10");
  EXPECT_EQ(Stored("IsLevelUnlocked10", -1), 1);
  // The key has no leading zeros, so the padded form is absent and gives back the default of -1.
  EXPECT_EQ(Stored("IsLevelUnlocked010", -1), -1);
  EXPECT_EQ(Stored("SoundState", -1), 0);
  EXPECT_EQ(Stored("BestScore", -1), 1234);
  std::string dump = Dump::Build();
  EXPECT_NE(dump.find("\"IsLevelUnlocked10\":1"), std::string::npos) << dump;
}

TEST_F(PrefsTest, ASecondCopyRemovesItselfAndLeavesTheCounterAlone) {
  Prefs* first = Boot();
  GameObject* dupObj = GameObject::Create("Prefs2");
  dupObj->AddComponent<Prefs>();
  Frames(1);
  EXPECT_EQ(Prefs::Instance(), first);
  EXPECT_EQ(GameObject::Find("Prefs2"), nullptr);
  // A copy that had counted its own start would have made this 2.
  EXPECT_EQ(first->LaunchCounter(), 1);
}

TEST_F(PrefsTest, EachStartOfTheGameCountsOnce) {
  Boot();
  // The old engine goes first, taking its Prefs with it, so Instance is null below. Only the file
  // carries the 1 over, and the next Boot makes it 2.
  engine.reset();  // the next run of the game
  engine = std::make_unique<Engine>();
  engine->SetBackend(backend.get());
  EXPECT_EQ(Prefs::Instance(), nullptr);
  EXPECT_EQ(Boot()->LaunchCounter(), 2);
}
