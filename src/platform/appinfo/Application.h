#pragma once
// Facts about the running application: the platform, its identifier and folders, and
// opening links in the system's browser.
#include <string>
#include <vector>

namespace eng {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };  // Desktop: Linux and the rest

class Application {
 public:
  static RuntimePlatform platform();
  static const std::string& identifier();  // "org.bubblecomb.game" unless set
  static void SetIdentifier(std::string id);
  static const std::string& persistentDataPath();  // set at start-up by the runner
  static void SetPersistentDataPath(std::string path);
  static const std::string& dataPath();
  static void SetDataPath(std::string path);

  // Refuses (false, one error in the log) anything that is not a plain scheme:rest URL.
  // On the desktop the URL is recorded; it is handed to xdg-open only when allowed, as a
  // separate argument (never through a shell).
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedURLs();
  static void ClearOpenedURLs();
  static void SetExternalOpenAllowed(bool allowed);  // off by default
  static bool externalOpenAllowed();
};

}  // namespace eng
