/*
 * Builds a small asset folder on disk and checks how names are resolved inside it. The fixture
 * writes its files, then points a store of its own at the folder; tests ask for a path with Find
 * or for contents with ReadText, which turns a failure into text too. Names that climb out of the
 * folder must fail both ways.
 */
#include "platform/storage/Assets.h"

#include <gtest/gtest.h>

#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"

namespace {

class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Put("Data/Levels/3.png", "png");
    Put("Data/Levels/3.txt", "txt");  // .png comes first in the search order
    Put("Sounds/pop.ogg", "ogg");
    // Both this file and readme.txt answer to "readme", and the differing contents show which one
    // was taken.
    Put("readme", "exact");
    Put("readme.txt", "with extension");
    store.SetRoot(root() + "/");
  }
  // The name is appended unchecked, so a test can also place a file outside the root with "..".
  void Put(const std::string& name, const std::string& text) {
    std::string error;
    std::string path = root() + "/" + name;
    ASSERT_TRUE(eng::files::CreateDirectory(eng::files::ParentPath(path), error)) << error;
    ASSERT_TRUE(eng::files::WriteAllBytes(path, text.data(), text.size(), error)) << error;
  }
  std::string ReadText(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!store.Read(name, bytes, error)) return "error: " + error;
    return {bytes.begin(), bytes.end()};
  }

  // One level below the temporary folder, so "../outside.txt" still lands inside it.
  std::string root() const { return dir / "assets"; }

  bctest::TempDir dir;
  eng::AssetStore store;
};

}  // namespace

TEST_F(AssetStoreTest, FindsExactNamesFirstThenKnownExtensionsInOrder) {
  EXPECT_EQ(store.Root(), root());
  std::string full;
  ASSERT_TRUE(store.Find("Data/Levels/3", full));
  EXPECT_EQ(full, root() + "/Data/Levels/3.png");
  EXPECT_EQ(ReadText("Data/Levels/3"), "png");
  EXPECT_EQ(ReadText("Data/Levels/3.txt"), "txt");
  EXPECT_EQ(ReadText("Sounds/pop"), "ogg");
  EXPECT_EQ(ReadText("readme"), "exact");
  EXPECT_EQ(ReadText("./Sounds/pop"), "ogg");
  // A folder is not an asset.
  EXPECT_FALSE(store.Find("Data/Levels", full));
}

TEST_F(AssetStoreTest, MissingAssetsAreReportedWithTheirName) {
  std::string full;
  EXPECT_FALSE(store.Find("Data/Levels/99", full));
  EXPECT_EQ(ReadText("Data/Levels/99"), "error: no asset named \"Data/Levels/99\" in " + root());
}

TEST_F(AssetStoreTest, NamesThatCouldLeaveTheRootAreRefused) {
  // The file really exists, so a refusal cannot be mistaken for a missing asset.
  Put("../outside.txt", "secret");
  std::string full;
  for (const std::string name : {"../outside", "Data/../../outside.txt", "..", "Data/..", "/etc/passwd", ""}) {
    EXPECT_FALSE(store.Find(name, full)) << name;
    // rfind with position 0 matches only at the start, so this tests for the prefix.
    EXPECT_EQ(ReadText(name).rfind("error: ", 0), 0u) << name;
  }
  EXPECT_NE(ReadText("../outside").find("must stay inside the asset folder"), std::string::npos);
  EXPECT_NE(ReadText("/etc/passwd").find("is absolute"), std::string::npos);
  // Dots that are not a ".." part are ordinary names.
  Put("Data/..hidden.txt", "fine");
  EXPECT_EQ(ReadText("Data/..hidden"), "fine");
}

TEST(AssetStoreGlobalTest, TheProcessWideStoreIsOneInstance) {
  EXPECT_EQ(&eng::Assets(), &eng::Assets());
}
