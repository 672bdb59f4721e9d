/*
 * Checks the platform facts and the Java bridge as they behave on the desktop, where calls are
 * recorded instead of reaching Android. The first test makes a share sequence and compares the
 * recorded steps as text; the second opens good and bad links and reads back the accepted ones.
 * Both records are static, so each test clears its own before it starts.
 */
#include <gtest/gtest.h>

#include "platform/appinfo/AndroidBridge.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Log.h"

namespace {

using namespace eng;

// The share steps the game takes on a phone, recorded on the desktop.
TEST(AndroidBridge, RecordsCreateAndCallSequence) {
  AndroidBridge::ClearRecorded();
  AndroidJavaClass intentClass("android.content.Intent");
  AndroidJavaObject intent("android.content.Intent");
  // The argument is evaluated before the call is made, so the getStatic step is recorded ahead of
  // setAction.
  intent.Call<AndroidJavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
  intent.Call("putExtra", "android.intent.extra.TEXT", std::string("I scored 1200"));
  AndroidJavaObject chooser =
      intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, "Share");
  EXPECT_TRUE(chooser.isNull());  // the stand-in returns empty objects
  // An empty object, an integer and a bool go in together to show how each is written: null, 3,
  // true.
  AndroidBridge::currentActivity().Call("startActivity", chooser, size_t{3}, true);

  // The steps are turned into text here, before the expected list below asks for the current
  // activity again, so that call cannot change what is compared.
  std::vector<std::string> lines;
  for (auto& r : AndroidBridge::Recorded()) lines.push_back(AndroidBridge::Describe(r));
  // Object numbers are read from the objects, so the test does not depend on how many were made
  // earlier.
  const std::string id = std::to_string(intent.id());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "class android.content.Intent",
                       "new android.content.Intent <init>()",
                       "getStatic android.content.Intent ACTION_SEND",
                       "call @android.content.Intent#" + id + " setAction()",
                       "call @android.content.Intent#" + id + " putExtra(android.intent.extra.TEXT, I scored 1200)",
                       "callStatic android.content.Intent createChooser(@android.content.Intent#" + id + ", Share)",
                       "currentActivity android.app.Activity",
                       "call @android.app.Activity#" + std::to_string(AndroidBridge::currentActivity().id()) +
                           " startActivity(null, 3, true)",
                   }));
}

TEST(Application, DesktopFactsAndRecordedLinks) {
  EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
  EXPECT_EQ(Application::identifier(), "org.bubblecomb.game");
  // Rejected links may log, so echo is off for the test and switched on again at the end, as the
  // setting is shared.
  Log::SetEcho(false);
  Application::ClearOpenedURLs();
  // With external opening off, an accepted link still returns true and is still recorded.
  Application::SetExternalOpenAllowed(false);
  EXPECT_TRUE(Application::OpenURL("https://example.org/store?id=org.bubblecomb.game"));
  // One example for each kind of refusal: empty, a leading dash, no scheme, a line break, and a
  // scheme that starts with a digit.
  for (const char* bad : {"", "-oops", "no scheme", "file\n:x", "1http://x"}) EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  // Only the good link is listed, so refused ones leave no trace in the record.
  EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{"https://example.org/store?id=org.bubblecomb.game"});
  Log::SetEcho(true);
}

}  // namespace
