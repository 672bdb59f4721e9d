// An unusable packaged font (empty, cut short, garbage, a picture renamed .ttf) removed every
// label without a word; the system's copy of the face is used instead, and the log says so.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdl/SdlTextMeasurer.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"

// Gives FindGameFont four unusable font files in turn, each in a temporary asset root of its own,
// and expects the system's path back with both the refusal and the replacement in the log. The
// asset root, the log and its echo are shared by the whole process, so the real root is saved
// first and put back at the end. The last check then shows that a working packaged font is still
// preferred, with no complaint logged.
TEST(GameFont, AnUnusablePackagedFontGivesWayToTheSystemsWithAMessage) {
  const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!eng::files::FileExists(system)) GTEST_SKIP() << "the system has no DejaVu Sans";
  const std::string realRoot = eng::Assets().Root();
  std::vector<uint8_t> font, picture;
  std::string error;
  ASSERT_TRUE(eng::files::ReadAllBytes(realRoot + "/fonts/DejaVuSans.ttf", font, error)) << error;
  // The level picture is read only when the icon cannot be; either one serves as a file that is no
  // font.
  ASSERT_TRUE(eng::files::ReadAllBytes(realRoot + "/sprites/icon_pause.png", picture, error) ||
              eng::files::ReadAllBytes(realRoot + "/Data/Levels/1.png", picture, error))
      << error;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut short", std::vector<uint8_t>(font.begin(), font.begin() + 2000)},
      {"garbage", std::vector<uint8_t>(5000, 0x5a)},
      {"a picture", picture},
  };
  eng::Log::SetEcho(false);
  for (const auto& c : cases) {
    bctest::TempDir root;
    ASSERT_TRUE(eng::files::CreateDirectory(root / "fonts", error)) << error;
    ASSERT_TRUE(eng::files::WriteAllBytes(root / "fonts/DejaVuSans.ttf", c.bytes, error)) << error;
    eng::Assets().SetRoot(root.path());
    // Emptied for each case, so that messages from the case before cannot satisfy the checks
    // below.
    eng::Log::Clear();
    EXPECT_EQ(eng::FindGameFont(false), system) << c.what;
    EXPECT_TRUE(eng::Log::Contains("the font " + root / "fonts/DejaVuSans.ttf" + " cannot be used (", true)) << c.what;
    EXPECT_TRUE(eng::Log::Contains("the system's " + system + " is used instead", true)) << c.what;
  }
  eng::Assets().SetRoot(realRoot);
  eng::Log::SetEcho(true);
  eng::Log::Clear();
  EXPECT_EQ(eng::FindGameFont(false), realRoot + "/fonts/DejaVuSans.ttf") << "the packaged font, when it works";
  EXPECT_FALSE(eng::Log::Contains("cannot be used", true));
}
