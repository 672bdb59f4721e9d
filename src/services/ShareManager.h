#pragma once
// Screenshot sharing: captures the screen into the persistent data folder, waits for the file
// and hands text, an optional store link and the picture to the phone's share sheet. Elsewhere
// there is no share sheet: the screenshot is kept and the log says where it is. A persistent
// service that comes with the scenes that carry it.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"
#include "platform/core/Task.h"
#include "platform/render/Texture.h"

namespace bubble {

class ShareManager : public eng::Component {
 public:
  const std::string screenshotName = "Screenshot.png";
  // How long the share task waits for the capture, in seconds of game time.
  static constexpr float kScreenshotTimeout = 2.0f;

  static ShareManager* Instance() { return instance.get(); }

  void Awake() override;

  // Empty when the runner has set no persistent data folder.
  std::string ScreenshotPath() const;
  // The engine writes the file after the current frame has been drawn.
  void TakeAndSaveScreenshot();
  void ClearScreenshot();
  // `url` is accepted and unused: a link reaches the text only through `includeLink`.
  void Share(const std::string& text, bool includeLink, const std::string& imagePath, const std::string& url,
             const std::string& subject);
  void TakeAndShareScreenshot(const std::string& text, bool includeLink, const std::string& url,
                              const std::string& subject);
  // The file can be opened for reading and writing with nobody else writing it.
  static bool IsFileAvailable(const std::string& path);
  // The screenshot as a sprite, the whole picture with its pivot at the centre; none (and an
  // error line) when it cannot be read.
  eng::SpritePtr GetShareBtnImage() const;

  // The platform-specific halves of Share, with the text already complete. The Android steps
  // run against the bridge's desktop stand-in too, which records them.
  void ShareOnAndroid(const std::string& text, const std::string& imagePath, const std::string& subject);
  void ShareOnDesktop(const std::string& text, const std::string& imagePath);

 private:
  eng::Task ShareScreenshotCo(std::string text, bool includeLink, std::string url, std::string subject);

  static eng::ServiceInstance<ShareManager> instance;
};

}  // namespace bubble
