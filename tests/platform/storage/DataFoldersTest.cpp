/*
 * Checks where the game's data goes and that the folder is created. A non-empty override is used
 * as it is; an empty one leaves the choice to XDG_DATA_HOME and then HOME, with the folder
 * bubblecomb added. The environment belongs to the whole process, so the tests change it through
 * EnvScope.
 */
#include "platform/storage/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvScope {
 public:
  ~EnvScope() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv runs, as that may invalidate the pointer from getenv.
    // nullopt keeps "was unset" apart from "was empty".
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(DataFoldersTest, OverrideIsUsedForBothFoldersWithoutTrailingSlash) {
  bctest::TempDir dir;
  eng::DataFolders folders;
  std::string error;
  ASSERT_TRUE(eng::ResolveDataFolders(dir / "custom/data//", folders, error)) << error;
  EXPECT_EQ(folders.dataPath, dir / "custom/data");
  EXPECT_EQ(folders.persistentDataPath, folders.dataPath);
  EXPECT_TRUE(eng::files::DirectoryExists(folders.dataPath));
}

TEST(DataFoldersTest, XdgDataHomeWinsOnlyWhenAbsoluteAndNotEmpty) {
  bctest::TempDir dir;
  std::string xdgText = dir.path() + "/xdg/";
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string expected;
  } cases[] = {
      {xdgText.c_str(), dir / "xdg/bubblecomb"},
      {nullptr, dir / "home/.local/share/bubblecomb"},
      {"", dir / "home/.local/share/bubblecomb"},
      {"relative/xdg", dir / "home/.local/share/bubblecomb"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so each case's variables are restored before the next case sets
    // its own.
    EnvScope env;
    env.Set("HOME", (dir / "home").c_str());
    env.Set("XDG_DATA_HOME", c.xdg);
    eng::DataFolders folders;
    std::string error;
    ASSERT_TRUE(eng::ResolveDataFolders("", folders, error)) << error;
    EXPECT_EQ(folders.dataPath, c.expected) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(folders.persistentDataPath, c.expected);
    EXPECT_TRUE(eng::files::DirectoryExists(c.expected));
  }
}

TEST(DataFoldersTest, AFolderThatCannotBeCreatedIsReported) {
  bctest::TempDir dir;
  std::string error;
  // A plain file where a parent folder is needed makes creation fail.
  ASSERT_TRUE(eng::files::WriteAllBytes(dir / "file", "x", 1, error));
  eng::DataFolders folders;
  EXPECT_FALSE(eng::ResolveDataFolders(dir / "file/data", folders, error));
  // The slash operator binds tighter than plus, so the path is joined first. The system's reason
  // after the colon is left open.
  EXPECT_EQ(error.rfind("cannot create the data folder " + dir / "file/data" + ": ", 0), 0u) << error;
  EXPECT_TRUE(folders.dataPath.empty());

  EnvScope env;
  // The value is absolute and so is accepted; the failure is then reported, with no fallback to
  // HOME.
  env.Set("XDG_DATA_HOME", (dir / "file").c_str());
  EXPECT_FALSE(eng::ResolveDataFolders("", folders, error));
  EXPECT_NE(error.find(dir / "file/bubblecomb"), std::string::npos) << error;
}
