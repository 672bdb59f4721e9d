// The editor's Load reads whatever sits in the designer's level folder: special files and
// oversized ones, and images of another size than the board's, are refused at once, with what they are in the log, and the board is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EditorFixture.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"

using namespace eng;
using namespace bubble;

using EditorHostileFilesTest = EditorTest;

TEST_F(EditorHostileFilesTest, LoadRefusesPipesDevicesAndHugeFilesAtOnce) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 1, 3}})));
  const LevelLayout before = board->GetBubbleTypes();
  std::string error;
  ASSERT_TRUE(files::CreateDirectory(dir.path() + "/CreatedLevels", error)) << error;
  ASSERT_EQ(::symlink("/dev/zero", LevelFile(1).c_str()), 0);
  ASSERT_EQ(::mkfifo(LevelFile(2).c_str(), 0600), 0);  // nobody ever writes to it
  ASSERT_TRUE(files::WriteAllBytes(LevelFile(3), std::vector<uint8_t>(LevelLoader::kMaxLevelFileBytes + 1, 0), error));
  // A level image of another size went to the board, which refused it in the log only.
  ASSERT_TRUE(SavePngFile(LevelFile(4), Image(9, 12), error)) << error;
  // A 4096 x 2048 picture: refused by its header before 88 MB of decoding.
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(Image(8, 12), png, error)) << error;
  png[16] = 0, png[17] = 0, png[18] = 0x10, png[19] = 0, png[20] = 0, png[21] = 0, png[22] = 0x08, png[23] = 0;
  ASSERT_TRUE(files::WriteAllBytes(LevelFile(5), png, error)) << error;
  struct Case {
    int level;
    const char* says;
  } cases[] = {
      {1, "it is a character device, not a file"},
      {2, "it is a named pipe, not a file"},
      {3, "the file is larger than 1048576 bytes"},
      {4, "the image is 9 x 12 pixels; a level is 8 x 12"},
      {5, "the image is 4096 x 2048 pixels; a level is 8 x 12"},
  };
  for (const auto& c : cases) {
    Log::Clear();
    editor->SetLevelNumber(c.level);
    EXPECT_FALSE(editor->LoadLevel()) << c.level;
    EXPECT_TRUE(Log::Contains(c.says)) << c.level;
    EXPECT_EQ(PopupMsg(), "Level #" + std::to_string(c.level) + " not found.");
    EXPECT_EQ(board->GetBubbleTypes(), before);
  }
}
