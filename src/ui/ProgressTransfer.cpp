#include "ui/ProgressTransfer.h"

#include "platform/appinfo/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"
#include "services/ProgressBackup.h"

namespace bubble {
namespace progresstransfer {

using namespace eng;

namespace {

void Tell(const char* heading, const std::string& message) {
  Log::Info("Settings: " + message);
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup(heading, message, "OK", "", [] {
      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
    }, nullptr, nullptr);
}

void Import(const std::function<void()>& imported) {
  Prefs* prefs = Prefs::Instance();
  if (!prefs) return;
  std::string message;
  if (!ProgressBackup::ImportFromFile(prefs->Store(), FilePath(), message)) {
    Tell("ERROR", message);
    return;
  }
  // The switches the file brought take effect now, as the settings' own buttons would.
  prefs->SetLandingPreview(prefs->Store().GetInt(prefs->k_landingPreview, 1) == 1);
  prefs->SetReducedMotion(prefs->IsReducedMotionOn());
  if (imported) imported();
  Tell("INFO", message);
}

}  // namespace

std::string FilePath() { return files::JoinPath(Application::persistentDataPath(), ProgressBackup::kFileName); }

void Export() {
  Prefs* prefs = Prefs::Instance();
  if (!prefs) return;
  std::string message;
  const bool ok = ProgressBackup::ExportToFile(prefs->Store(), FilePath(), message);
  Tell(ok ? "INFO" : "ERROR", ok ? message + ". Copy it to the other device's data folder and press IMPORT there."
                                  : message);
}

void AskAndImport(std::function<void()> imported) {
  const std::string path = FilePath();
  if (!files::DescribeNonFile(path).empty()) {
    Tell("ERROR", "There is no progress file at " + path + ". Export one on the other device and copy it here.");
    return;
  }
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup("IMPORT PROGRESS?",
                    "Merge the progress in " + path + "? Each level keeps its better result.", "YES", "NO",
                    [imported] { Import(imported); },
                    [] {
                      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
                    },
                    nullptr);
}

}  // namespace progresstransfer
}  // namespace bubble
