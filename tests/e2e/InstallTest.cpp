// The game as a player installs it: cmake --install into a prefix, then the installed
// binary started from another folder, with nothing pointing it at the source tree.
#include <gtest/gtest.h>

#include <set>

#include "e2e/RunBinary.h"
#include "app/CommandLine.h"
#include "platform/appinfo/Application.h"
#include "platform/image/Png.h"

namespace {

namespace fs = std::filesystem;

uintmax_t FolderBytes(const fs::path& dir) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    RunResult r = RunCommand("'" BC_CMAKE_COMMAND "' --install '" BC_BUILD_DIR "' --prefix '" + prefix_->path.string() + "'");
    installed_ = r.exitCode == 0;
    log_ = r.output;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << log_; }
  static fs::path P(const std::string& rel) { return prefix_->path / rel; }

  // The installed game, started from / through PATH as a menu entry or a shell starts it,
  // with nothing in the environment pointing at its assets.
  static RunResult RunInstalled(const std::string& args) {
    return RunCommand("cd / && PATH='" + P("bin").string() + "':\"$PATH\" env -u BUBBLECOMB_ASSETS SDL_AUDIODRIVER=dummy bubblecomb " + args);
  }

  static TempDir* prefix_;
  static bool installed_;
  static std::string log_;
};
TempDir* Install::prefix_ = nullptr;
bool Install::installed_ = false;
std::string Install::log_;

TEST_F(Install, PutsTheGameAndItsFilesInTheStandardPlaces) {
  const std::string id = eng::Application::identifier();
  for (const std::string& f :
       {std::string("bin/bubblecomb"), std::string("share/bubblecomb/assets/sprites/bubble_0.png"),
        std::string("share/bubblecomb/assets/sounds/music_menu.ogg"), std::string("share/bubblecomb/assets/Data/Levels/1.png"),
        std::string("share/bubblecomb/screenshots/puzzle.png"), "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml", std::string("share/man/man6/bubblecomb.6.gz"),
        "share/icons/hicolor/scalable/apps/" + id + ".svg", std::string("share/doc/bubblecomb/LICENSE")})
    EXPECT_TRUE(fs::is_regular_file(P(f))) << f;
  for (int px : {48, 64, 128, 256}) {
    const fs::path icon = P("share/icons/hicolor/" + std::to_string(px) + "x" + std::to_string(px) + "/apps/" + id + ".png");
    eng::Image img;
    std::string err;
    ASSERT_TRUE(eng::LoadPngFile(icon.string(), img, err)) << icon << ": " << err;
    EXPECT_EQ(img.width(), px);
    EXPECT_EQ(img.height(), px);
  }
  // The menu entry, its icon and the window's class are one id, so the window gets the icon.
  const std::string desktop = ReadText(P("share/applications/" + id + ".desktop"));
  for (const std::string& line : {std::string("Name=Bubblecomb\n"), std::string("Exec=bubblecomb\n"), "Icon=" + id + "\n", "StartupWMClass=" + id + "\n",
                                  std::string("Categories=Game;ArcadeGame;\n")})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  EXPECT_NE(ReadText(P("share/metainfo/" + id + ".metainfo.xml")).find("<release version=\"" BC_VERSION "\""),
            std::string::npos);
  // The fonts come from the system (fonts-dejavu-core), like every other program's.
  EXPECT_FALSE(fs::exists(P("share/bubblecomb/assets/fonts")));
  // The music as its small Ogg files only (decoded when a loop starts), no PCM copies.
  EXPECT_FALSE(fs::exists(P("share/bubblecomb/assets/sounds/music_game.wav")));
  EXPECT_LE(FolderBytes(P("share/bubblecomb/assets")), 3300000u);
}

TEST_F(Install, TheInstalledGameRunsFromAnyFolderOnItsInstalledAssets) {
  TempDir out;
  const std::string args = "--headless --scene MainMenu --frames 30 --data-dir " + out / "data" + " --screenshot 29:" +
                           out / "menu.png" + " --dump " + out / "menu.json";
  RunResult r = RunInstalled(args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  eng::Image img;
  std::string err;
  ASSERT_TRUE(eng::LoadPngFile(out / "menu.png", img, err)) << err;
  std::set<uint32_t> colours;
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7) {
      eng::Color32 c = img.GetPixel(x, y);
      colours.insert((c.r << 16) | (c.g << 8) | c.b);
    }
  EXPECT_GT(colours.size(), 100u);  // the menu's picture, not a blank frame
  const std::string dump = ReadText(out / "menu.json");
  EXPECT_EQ(dump.find("\"error\":true"), std::string::npos) << dump.substr(0, 600);

  // Proof that it read the installed tree and not the source tree: take a file away there.
  fs::rename(P("share/bubblecomb/assets/sounds/music_menu.ogg"), out / "music_menu.ogg");
  RunResult missing = RunInstalled(args);
  fs::rename(out / "music_menu.ogg", P("share/bubblecomb/assets/sounds/music_menu.ogg"));
  EXPECT_EQ(missing.exitCode, 0) << missing.output;
  EXPECT_NE(ReadText(out / "menu.json").find("sounds/music_menu' could not be read"), std::string::npos);
}

TEST_F(Install, VersionNamesTheProjectVersionAndTheCommit) {
  RunResult v = RunInstalled("--version");
  ASSERT_EQ(v.exitCode, 0) << v.output;
  EXPECT_EQ(v.output.rfind("bubblecomb " BC_VERSION, 0), 0u) << v.output;
  RunResult head = RunCommand("git -C '" BC_SOURCE_DIR "' rev-parse --short=12 HEAD");
  if (head.exitCode != 0) GTEST_SKIP() << "not built from a git checkout";
  head.output.resize(12);
  EXPECT_NE(v.output.find("(commit " + head.output), std::string::npos) << v.output;
}

// The manual page and the README's command line list every option --help lists.
TEST(Manual, NamesEveryOptionOfTheCommandLine) {
  const std::string usage = bubble::UsageText();
  const std::string manual = ReadText(BC_SOURCE_DIR "/packaging/bubblecomb.6");
  const std::string readme = ReadText(BC_SOURCE_DIR "/README.md");
  int options = 0;
  for (size_t at = usage.find("  --"); at != std::string::npos; at = usage.find("  --", at + 1)) {
    const size_t end = usage.find_first_of(" \n", at + 2);
    const std::string option = usage.substr(at + 2, end - at - 2);  // "--rate-level"
    std::string roff;  // "\-\-rate\-level": the manual's hyphens are escaped
    for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(roff), std::string::npos) << option << " is missing from packaging/bubblecomb.6 (OPTIONS)";
    EXPECT_NE(readme.find(option), std::string::npos) << option << " is missing from the README's command line";
    ++options;
  }
  EXPECT_GT(options, 15);
}

}  // namespace
