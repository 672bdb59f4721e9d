/*
 * Captures the screen to one fixed file and shares it with a text through Android intents, or
 * reports it in the log on other platforms. TakeAndShareScreenshot starts a task that deletes the
 * old picture, queues a new capture, polls until the file can be opened and then calls Share,
 * which completes the text and picks the platform's half. The file at ScreenshotPath is the state
 * these steps share, so deleting must come before capturing. An empty path stands for "no folder",
 * and the methods that use the path check for it.
 */
#include "services/ShareManager.h"

#include "platform/appinfo/AndroidBridge.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentService.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"
#include "services/AppStoreManager.h"

namespace bubble {

using namespace eng;

ServiceInstance<ShareManager> ShareManager::instance;

void ShareManager::Awake() { ClaimServiceInstance(this, instance); }

std::string ShareManager::ScreenshotPath() const {
  // Without the folder the capture would land wherever the game was started from.
  const std::string& folder = Application::persistentDataPath();
  if (folder.empty()) return {};
  return files::JoinPath(folder, screenshotName);
}

void ShareManager::TakeAndSaveScreenshot() {
  const std::string path = ScreenshotPath();
  if (path.empty()) {
    Log::Error("ShareManager: there is no persistent data folder to save the screenshot in.");
    return;
  }
  engine().QueueScreenshot(path);
}

void ShareManager::ClearScreenshot() {
  const std::string path = ScreenshotPath();
  if (path.empty()) return;
  std::string error;
  if (!files::DeleteFile(path, error)) Log::Error("ShareManager: " + error);
}

bool ShareManager::IsFileAvailable(const std::string& path) {
  if (path.empty()) return false;
  files::SharedReadLock lock;
  std::string error;
  // The error text is dropped because failing is normal here: the share task asks once a frame
  // while the picture does not exist yet.
  return lock.OpenExisting(path, error);  // closed again as the lock goes out of scope
}

void ShareManager::Share(const std::string& text, bool includeLink, const std::string& imagePath,
                         const std::string& url, const std::string& subject) {
  (void)url;
  std::string message = text;
  if (includeLink) {
    // The store service may be absent from the scene; the text then ends with the newline and no
    // link.
    const AppStoreManager* store = AppStoreManager::Instance();
    message += "\n";
    if (store) message += store->StoreListingLink();
  }
  if (Application::platform() == RuntimePlatform::Android)
    ShareOnAndroid(message, imagePath, subject);
  else
    ShareOnDesktop(message, imagePath);
}

void ShareManager::ShareOnAndroid(const std::string& text, const std::string& imagePath,
                                  const std::string& subject) {
  // The class object serves the static constants and createChooser, while the intent object below
  // carries the data being sent.
  AndroidJavaClass intentClass("android.content.Intent");
  AndroidJavaObject intent("android.content.Intent");
  intent.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
  if (!imagePath.empty()) {
    AndroidJavaClass uriClass("android.net.Uri");
    AndroidJavaObject uri = uriClass.CallStatic<AndroidJavaObject>("parse", "file://" + imagePath);
    // The picture goes in as a Uri object, which is what receivers of EXTRA_STREAM expect, and the
    // type must then name an image and not plain text.
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_STREAM"), uri);
    intent.Call<AndroidJavaObject>("setType", "image/png");
  } else {
    intent.Call<AndroidJavaObject>("setType", "text/plain");
  }
  intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), text);
  AndroidJavaObject activity = AndroidBridge::currentActivity();
  // The subject becomes the chooser's title; it is not added to the intent itself.
  AndroidJavaObject chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, subject);
  activity.Call("startActivity", chooser);
}

void ShareManager::ShareOnDesktop(const std::string& text, const std::string& imagePath) {
  // No share sheet here: the player keeps the picture and finds it through the log.
  if (!imagePath.empty() && files::FileExists(imagePath))
    Log::Info("Sharing needs a phone; the screenshot is saved at " + imagePath);
  else if (!imagePath.empty())
    Log::Error("Sharing needs a phone, and the screenshot " + imagePath + " was not written.");
  else
    Log::Info("Sharing needs a phone.");
  if (!text.empty()) Log::Info("Share text: " + text);
}

void ShareManager::TakeAndShareScreenshot(const std::string& text, bool includeLink, const std::string& url,
                                          const std::string& subject) {
  // Returns at once; the sharing happens in later frames unless the file is ready on the first
  // look.
  StartTask(ShareScreenshotCo(text, includeLink, url, subject));
}

// The strings are taken by value because the task outlives the call that started it: references
// could dangle after the first co_await.
Task ShareManager::ShareScreenshotCo(std::string text, bool includeLink, std::string url, std::string subject) {
  const float timeout = kScreenshotTimeout;
  float timer = 0;
  // Without this, last time's picture would satisfy the wait below at once and be shared in place
  // of the new one.
  ClearScreenshot();
  TakeAndSaveScreenshot();
  const std::string path = ScreenshotPath();
  // Game time: a paused game (time scale 0) waits for the file for as long as it takes.
  while (!IsFileAvailable(path)) {
    timer += Time::deltaTime();
    // Giving up still leads to Share, so the text is not lost. With frames of 0.5 seconds the
    // fourth pass reaches 2.0 and stops. Without a data folder the path is empty, so the wait runs
    // its full length and the text goes out alone.
    if (timer >= timeout) break;
    // The capture is written only after a frame is drawn, so the loop has to give the frame back
    // for the file to appear.
    co_await WaitForEndOfFrame{};
  }
  Share(text, includeLink, path, url, subject);
}

SpritePtr ShareManager::GetShareBtnImage() const {
  const std::string path = ScreenshotPath();
  Image image;
  std::string error;
  // With no folder the load is skipped and `error` stays empty, which is why the message adds it
  // only when there is one.
  if (path.empty() || !LoadPngFile(path, image, error)) {
    Log::Error("ShareManager: cannot read the screenshot " + path + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  // The size is read here because the image is moved into the texture on the next line.
  const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
  auto texture = Texture::Create(std::move(image), "file://" + path);
  return Sprite::Create(texture, Rect{0, 0, w, h}, {0.5f, 0.5f}, 100.0f);
}

}  // namespace bubble
