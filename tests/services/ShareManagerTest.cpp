/*
 * Checks sharing by what it leaves behind: log lines on the desktop path and the calls
 * AndroidBridge records on the Android path. That record is shared by all tests in the process, so
 * the fixture empties it around each one. The capture tests run the whole task, from deleting the
 * old file through drawn frames to the share, once with a backend that draws and once with none,
 * where a timer in game time ends the wait.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/appinfo/AndroidBridge.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"
#include "services/AppStoreManager.h"
#include "services/Prefs.h"
#include "services/ShareManager.h"
#include "support/SaveFolderFixture.h"

using namespace eng;
using namespace bubble;

class ShareManagerTest : public SaveFolderTest {
 protected:
  // The record is cleared before the component is made, so a test reads only calls made from its
  // own component's creation onwards.
  void SetUp() override {
    SaveFolderTest::SetUp();
    AndroidBridge::ClearRecorded();
    share = GameObject::Create("ShareManager")->AddComponent<ShareManager>();
  }
  void TearDown() override {
    SaveFolderTest::TearDown();
    AndroidBridge::ClearRecorded();
  }
  // Turns each recorded call into one line of text, in call order, so that a whole sequence can be
  // compared in one expectation.
  static std::vector<std::string> Recorded() {
    std::vector<std::string> lines;
    for (const auto& r : AndroidBridge::Recorded()) lines.push_back(AndroidBridge::Describe(r));
    return lines;
  }
  // The argument list of the first recorded call of `member` on the intent.
  static std::vector<std::string> ArgsOf(const std::string& member, int nth = 0) {
    // The countdown comes last in the condition, so only matching calls use it up: with nth = 1
    // the first match lowers it to 0 and the second one is returned.
    for (const auto& r : AndroidBridge::Recorded())
      if (r.op == "call" && r.member == member && nth-- == 0) return r.args;
    // A marker instead of an empty list, so a call that never happened cannot pass for one made
    // without arguments.
    return {"<not called>"};
  }
  // The stream is a temporary and closes at the end of the statement, so the file is written and
  // released before a test looks at it. The content is no real PNG.
  static void Touch(const std::string& path) { std::ofstream(path) << "png"; }
  ShareManager* share = nullptr;
};

TEST_F(ShareManagerTest, TheScreenshotLivesInThePersistentDataFolder) {
  EXPECT_EQ(share->ScreenshotPath(), dir / "Screenshot.png");
  // With no data folder the path must come out empty, not as a bare file name, and taking a
  // screenshot must only log the problem.
  Application::SetPersistentDataPath("");
  EXPECT_EQ(share->ScreenshotPath(), "");
  share->TakeAndSaveScreenshot();
  EXPECT_TRUE(Log::Contains("no persistent data folder", true));
}

TEST_F(ShareManagerTest, AnImageShareSendsTheStreamAndPngTypeThroughTheShareSheet) {
  share->ShareOnAndroid("Look at my board!", "/data/Screenshot.png", "Share via");
  // The order is part of the check. The constants read with getStatic come back empty here, which
  // is why setAction() shows no argument and putExtra() starts with a comma, and the parsed Uri
  // shows as null.
  const std::vector<std::string> expected = {
      "class android.content.Intent",
      "new android.content.Intent <init>()",
      "getStatic android.content.Intent ACTION_SEND",
      "call @android.content.Intent#N setAction()",
      "class android.net.Uri",
      "callStatic android.net.Uri parse(file:///data/Screenshot.png)",
      "getStatic android.content.Intent EXTRA_STREAM",
      "call @android.content.Intent#N putExtra(, null)",
      "call @android.content.Intent#N setType(image/png)",
      "getStatic android.content.Intent EXTRA_TEXT",
      "call @android.content.Intent#N putExtra(, Look at my board!)",
      "currentActivity android.app.Activity",
      "callStatic android.content.Intent createChooser(@android.content.Intent#N, Share via)",
      // The stand-in's chooser is the null object.
      "call @android.app.Activity#N startActivity(null)",
  };
  // Object numbers depend on what the bridge made before; compare the shape.
  std::vector<std::string> got;
  // For example, @android.content.Intent#12 becomes @android.content.Intent#N, in arguments as
  // well as in targets.
  for (const std::string& line : Recorded()) got.push_back(std::regex_replace(line, std::regex("#[0-9]+"), "#N"));
  EXPECT_EQ(got, expected);
}

TEST_F(ShareManagerTest, ATextShareSendsPlainTextAndNoStream) {
  share->ShareOnAndroid("Just text", "", "Share via");
  // Neither the stream constant nor the Uri class may be touched at all, so the whole record is
  // searched and not just the putExtra calls.
  for (const auto& r : AndroidBridge::Recorded()) {
    EXPECT_NE(r.member, "EXTRA_STREAM");
    EXPECT_NE(r.className, "android.net.Uri");
  }
  EXPECT_EQ(ArgsOf("setType"), std::vector<std::string>{"text/plain"});
  // ArgsOf takes the first putExtra, which in an image share carries the stream; here the text has
  // to be the first one. Its key is the empty constant.
  EXPECT_EQ(ArgsOf("putExtra"), (std::vector<std::string>{"", "Just text"}));
}

TEST_F(ShareManagerTest, TheLinkIsAppendedAfterALineFeedOnlyWhenAsked) {
  // No listing on the desktop: the text ends with the line feed.
  share->Share("Beat this", true, "", "https://unused.example", "S");
  EXPECT_TRUE(Log::Contains("Share text: Beat this\n"));
  EXPECT_TRUE(AndroidBridge::Recorded().empty()) << "the desktop has no share sheet";
  // Without this the line feed logged by the first share would still be found and fail the check
  // for the second.
  Log::Clear();
  share->Share("Beat this", false, "", "https://unused.example", "S");
  EXPECT_TRUE(Log::Contains("Share text: Beat this"));
  EXPECT_FALSE(Log::Contains("Beat this\n"));
  EXPECT_FALSE(Log::Contains("unused.example")) << "the url argument never reaches the text";
}

TEST_F(ShareManagerTest, ClearingAMissingScreenshotIsNoError) {
  // Nothing has been captured yet, so this call meets no file; the second one below has a file to
  // delete.
  share->ClearScreenshot();
  EXPECT_FALSE(Log::Contains("", true));
  Touch(share->ScreenshotPath());
  share->ClearScreenshot();
  EXPECT_FALSE(files::FileExists(share->ScreenshotPath()));
}

TEST_F(ShareManagerTest, AFileIsAvailableOnlyWhenItExistsAndNobodyHoldsIt) {
  const std::string path = dir / "x.png";
  EXPECT_FALSE(ShareManager::IsFileAvailable(path));
  EXPECT_FALSE(ShareManager::IsFileAvailable(""));
  Touch(path);
  EXPECT_TRUE(ShareManager::IsFileAvailable(path));
  EXPECT_TRUE(ShareManager::IsFileAvailable(path)) << "the check closes the file again";
  // Despite the variable's name this is a shared read lock, and holding it is enough to make the
  // file count as taken. Close gives it back, which the last check confirms.
  files::SharedReadLock writer;
  std::string err;
  ASSERT_TRUE(writer.OpenExisting(path, err)) << err;
  EXPECT_FALSE(ShareManager::IsFileAvailable(path));
  writer.Close();
  EXPECT_TRUE(ShareManager::IsFileAvailable(path));
}

// A backend that draws, so that the screen can be captured.
class ShareManagerDrawnTest : public ShareManagerTest {
 protected:
  void SetUp() override {
    // Set ahead of the base set-up, so that the flag already holds while that runs.
    drawFrames = true;
    ShareManagerTest::SetUp();
  }
};

TEST_F(ShareManagerDrawnTest, TheShareTaskSharesTheFreshScreenshotOnceTheFrameIsDrawn) {
  Touch(share->ScreenshotPath());  // an old capture must not be shared
  share->TakeAndShareScreenshot("My board", false, "", "S");
  EXPECT_FALSE(files::FileExists(share->ScreenshotPath())) << "the old file is deleted first";
  EXPECT_FALSE(Log::Contains("Share text")) << "the capture is written after the frame is drawn";
  // One frame is enough for the whole chain: the screen is drawn, the capture is saved, and the
  // waiting task finds the file and shares it.
  Frames(1);
  EXPECT_TRUE(Log::Contains("the screenshot is saved at " + share->ScreenshotPath()));
  EXPECT_TRUE(Log::Contains("Share text: My board"));

  auto sprite = share->GetShareBtnImage();
  ASSERT_NE(sprite, nullptr);
  // The sprite covers the full 108 by 192 capture, and the pivot of one half each way puts its
  // origin in the middle, at 54, 96.
  EXPECT_EQ(sprite->rect(), (Rect{0, 0, 108, 192}));
  EXPECT_EQ(sprite->pivot().x, 0.5f);
  EXPECT_EQ(sprite->pivot().y, 0.5f);
}

TEST_F(ShareManagerTest, WithoutACaptureTheTaskSharesAfterTwoSecondsOfGameTimeAndNeverWhilePaused) {
  // Taken away after the normal set-up, so the task starts as usual but its file never appears.
  engine->SetBackend(nullptr);  // nothing can capture the screen
  Log::Clear();
  Time::SetTimeScale(0);
  share->TakeAndShareScreenshot("My board", false, "", "S");
  // Far more frames than the wait needs, so a timer running on real frames instead of scaled time
  // would have shared by now.
  Frames(300);
  EXPECT_FALSE(Log::Contains("Share text")) << "game time stands still, so the timer does";
  Time::SetTimeScale(1);
  // The two counts bracket 120 frames, two seconds at sixty a second: 118 are still short of it,
  // 121 are past it. The share then goes ahead although the file was not written.
  Frames(118);
  EXPECT_FALSE(Log::Contains("Share text"));
  Frames(3);
  EXPECT_TRUE(Log::Contains("was not written", true));
  EXPECT_TRUE(Log::Contains("Share text: My board"));
  EXPECT_EQ(share->GetShareBtnImage(), nullptr);
}

TEST_F(ShareManagerTest, ALaterCopyRemovesItselfAndTheInstanceSurvives) {
  // The first component gets a frame to itself before the copy is added, and the copy gets one in
  // which to remove itself; only then are the survivors counted.
  Frames(1);
  auto* second = GameObject::Create("ShareManager2")->AddComponent<ShareManager>();
  (void)second;
  Frames(1);
  EXPECT_EQ(engine->FindObjectsOfType<ShareManager>(true).size(), 1u);
  EXPECT_EQ(ShareManager::Instance(), share);
}
