// The settings' EXPORT and IMPORT. Where the data folder is out of the player's reach (the
// browser) the file goes out as a download and comes in through the file picker; the page's
// download and picker cannot run here, so a stand-in takes their place and hands over bytes.
// On a desktop the file is in the data folder.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "platform/appinfo/FileHandoff.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Files.h"
#include "services/AudioManager.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"
#include "services/ProgressBackup.h"
#include "ui/SettingsUI.h"

using namespace eng;
using namespace bubble;

class ProgressTransferTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    FileHandoff::Install([this](const std::string& name, const std::string& bytes) { offered.emplace_back(name, bytes); },
                         [this](size_t, std::function<void(const FileHandoff::Picked&)> done) { pickers.push_back(std::move(done)); });
    Open("MainMenu");
    Click(Obj("MenuCanvas/Menu/Buttons/2/SettingsBtn"));
    Frames(30);
  }
  void TearDown() override {
    FileHandoff::Install(nullptr, nullptr);
    MenuSceneTest::TearDown();
  }
  void Press(const char* name) {
    SettingsUI* s = engine->FindObjectOfType<SettingsUI>(true);
    Click(Child(s->ui.get(), (std::string("Window/") + name).c_str()));
    Frames(30);
  }
  PopupHandler* Dialog() { return PopupManager::Instance() ? PopupManager::Instance()->popupHandler.get() : nullptr; }
  void Answer(const char* button) {
    Click(Child(PopupManager::Instance()->popup.get(), (std::string("PopupPanel/") + button).c_str()));
    Frames(30);
  }
  void Pick(const FileHandoff::Picked& picked) {
    ASSERT_EQ(pickers.size(), 1u) << "IMPORT opens the file picker once";
    auto done = std::move(pickers.front());
    pickers.clear();
    done(picked);
    Frames(30);
  }
  KeyValueStore& Store() { return Prefs::Instance()->Store(); }
  // The progress file another device would export with these values.
  std::string OtherDevicesFile(std::initializer_list<std::pair<const char*, int32_t>> values) {
    KeyValueStore other;
    std::string error;
    EXPECT_TRUE(other.Open(dir / "other.db", error)) << error;
    for (const auto& [key, value] : values) other.SetInt(key, value);
    return ProgressBackup::Export(other);
  }
  std::vector<std::pair<std::string, std::string>> offered;
  std::vector<std::function<void(const FileHandoff::Picked&)>> pickers;
};

TEST_F(ProgressTransferTest, ExportOffersTheProgressFileAsADownload) {
  Store().SetInt("LevelStars1", 3);
  Press("ExportBtn");
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].first, "bubblecomb-progress.txt");
  EXPECT_EQ(offered[0].second, ProgressBackup::Export(Store()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->headingTxt->text, "INFO");
  EXPECT_NE(Dialog()->msgTxt->text.find("download bubblecomb-progress.txt"), std::string::npos);
}

TEST_F(ProgressTransferTest, ImportTakesThePickedFileAfterAskingAndRefusesADamagedOne) {
  // The other device's file: level 4 unlocked with two stars.
  const std::string file = OtherDevicesFile({{"IsLevelUnlocked4", 1}, {"LevelStars4", 2}});

  FileHandoff::Picked cancelled;
  cancelled.cancelled = true;
  Press("ImportBtn");
  Pick(cancelled);
  EXPECT_EQ(Dialog(), nullptr) << "closing the picker needs no message";

  FileHandoff::Picked damaged;
  damaged.ok = true;
  damaged.name = "bubblecomb-progress.txt";
  damaged.bytes = file;
  damaged.bytes[damaged.bytes.find("LevelStars4 2")] = 'X';
  Press("ImportBtn");
  Pick(damaged);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->headingTxt->text, "IMPORT PROGRESS?");
  Answer("PositiveBtn");
  EXPECT_EQ(Dialog()->headingTxt->text, "ERROR");
  EXPECT_EQ(Store().GetInt("LevelStars4", 0), 0) << "a damaged file changes nothing";
  Answer("PositiveBtn");

  FileHandoff::Picked good = damaged;
  good.bytes = file;
  Press("ImportBtn");
  Pick(good);
  EXPECT_NE(Dialog()->msgTxt->text.find("bubblecomb-progress.txt"), std::string::npos);
  Answer("PositiveBtn");
  EXPECT_EQ(Dialog()->headingTxt->text, "INFO");
  EXPECT_EQ(Store().GetInt("LevelStars4", 0), 2);
  EXPECT_EQ(Store().GetInt("IsLevelUnlocked4", 0), 1);
}

// A desktop: the file sits in the data folder, where the player copies it to and from.
class DesktopProgressTransferTest : public ProgressTransferTest {
 protected:
  void SetUp() override {
    ProgressTransferTest::SetUp();
    FileHandoff::Install(nullptr, nullptr);
  }
  std::string FileText() { return ReadText(dir / ProgressBackup::kFileName); }
  static std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    return files::ReadAllBytes(path, bytes, error) ? std::string(bytes.begin(), bytes.end()) : "";
  }
};

// A file copied in from another device, to IMPORT, was silently replaced by EXPORT.
TEST_F(DesktopProgressTransferTest, ExportAsksBeforeReplacingAFileThatIsThere) {
  Store().SetInt("LevelStars1", 3);
  Press("ExportBtn");
  EXPECT_EQ(Dialog()->headingTxt->text, "INFO");
  const std::string mine = FileText();
  ASSERT_EQ(mine, ProgressBackup::Export(Store()));
  Answer("PositiveBtn");

  std::string error;
  const std::string theirs = "from the other device";
  ASSERT_TRUE(files::WriteAllBytes(dir / ProgressBackup::kFileName,
                                   std::vector<uint8_t>(theirs.begin(), theirs.end()), error));
  Press("ExportBtn");
  EXPECT_EQ(Dialog()->headingTxt->text, "REPLACE PROGRESS FILE?");
  Answer("NegativeBtn");
  EXPECT_EQ(FileText(), theirs);
  Press("ExportBtn");
  Answer("PositiveBtn");
  EXPECT_EQ(Dialog()->headingTxt->text, "INFO");
  EXPECT_EQ(FileText(), mine);
}

// The switches showed the file's sound and music while the old ones went on playing.
TEST_F(DesktopProgressTransferTest, ImportedSoundAndMusicAreHeardAtOnce) {
  ASSERT_NE(AudioManager::Instance(), nullptr);
  AudioManager::Instance()->EnableSound(true);
  AudioManager::Instance()->EnableMusic(true);
  const std::string file = OtherDevicesFile({{"SoundState", 0}, {"MusicState", 0}});
  std::string error;
  ASSERT_TRUE(files::WriteAllBytes(dir / ProgressBackup::kFileName, std::vector<uint8_t>(file.begin(), file.end()),
                                   error));
  Press("ImportBtn");
  Answer("PositiveBtn");
  EXPECT_EQ(Dialog()->headingTxt->text, "INFO");
  EXPECT_FALSE(Prefs::Instance()->IsSoundOn());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  AudioSource* music = AudioManager::Instance()->musicSource.get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->mute);
}
