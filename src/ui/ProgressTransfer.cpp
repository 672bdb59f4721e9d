/*
 * Moves the player's progress out of and into the game, by two routes. Where FileHandoff is
 * available, export offers a download and import uses a file picker; elsewhere both use the one
 * file at FilePath. Questions go through AskFirst, whose action runs only on YES, and results
 * through Tell. Both import routes end in Finish, which applies the merged settings before the
 * caller's callback runs.
 */
#include "ui/ProgressTransfer.h"

#include <utility>

#include "platform/appinfo/Application.h"
#include "platform/appinfo/FileHandoff.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"
#include "services/ProgressBackup.h"

namespace bubble {
namespace progresstransfer {

using namespace eng;

namespace {

// Logs the message as well, so the outcome is recorded even when there is no popup service to show
// it.
void Tell(const char* heading, const std::string& message) {
  Log::Info("Settings: " + message);
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup(heading, message, "OK", "", [] {
      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
    }, nullptr, nullptr);
}

// What the import brought takes effect now, as the settings' own buttons would, and the
// player is told what happened.
void Finish(Prefs& prefs, bool ok, const std::string& message, const std::function<void()>& imported) {
  // A failed import stops here: no setting is applied again and the caller's callback does not
  // run.
  if (!ok) {
    Tell("ERROR", message);
    return;
  }
  // The import wrote to the store directly, so the values are passed through the setters again. A
  // missing landing preview key counts as on, and a stored value other than 1 as off.
  prefs.SetLandingPreview(prefs.Store().GetInt(prefs.k_landingPreview, 1) == 1);
  prefs.SetReducedMotion(prefs.IsReducedMotionOn());
  // The switches now show the file's sound and music: the player hears them so at once.
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->EnableSound(prefs.IsSoundOn());
    audio->EnableMusic(prefs.IsMusicOn());
  }
  // Runs after the settings are applied, because the panel redraws its switches from them.
  if (imported) imported();
  Tell("INFO", message);
}

void Import(const std::function<void()>& imported) {
  Prefs* prefs = Prefs::Instance();
  if (!prefs) return;
  std::string message;
  const bool ok = ProgressBackup::ImportFromFile(prefs->Store(), FilePath(), message);
  Finish(*prefs, ok, message, imported);
}

// Without a popup service the action is dropped, not run unconfirmed.
void AskFirst(const char* heading, const std::string& message, std::function<void()> yes) {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup(heading, message, "YES", "NO", std::move(yes),
                    [] {
                      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
                    },
                    nullptr);
}

// The browser keeps the data folder out of the player's reach: the file comes from the
// device's file picker, and the question names the file chosen.
void PickAndImport(std::function<void()> imported) {
  FileHandoff::PickFile(ProgressBackup::kMaxBytes + 1, [imported](const FileHandoff::Picked& picked) {
    // Cancelling is the player's own choice and ends silently; a failed read is reported.
    if (picked.cancelled) return;
    if (!picked.ok) {
      Tell("ERROR", "Nothing was imported: " + picked.error + ".");
      return;
    }
    AskFirst("IMPORT PROGRESS?", "Merge the progress in " + picked.name + "? Each level keeps its better result.",
             [imported, text = picked.bytes, name = picked.name] {
               Prefs* prefs = Prefs::Instance();
               if (!prefs) return;
               std::string message;
               const bool ok = ProgressBackup::ImportText(prefs->Store(), text, name, message);
               Finish(*prefs, ok, message, imported);
             });
  });
}

}  // namespace

std::string FilePath() { return files::JoinPath(Application::persistentDataPath(), ProgressBackup::kFileName); }

void Export() {
  Prefs* prefs = Prefs::Instance();
  if (!prefs) return;
  if (FileHandoff::Available()) {
    FileHandoff::OfferDownload(ProgressBackup::kFileName, ProgressBackup::Export(prefs->Store()));
    Tell("INFO", std::string("Your progress is in the download ") + ProgressBackup::kFileName +
                     ". On the other device, press IMPORT and choose that file.");
    return;
  }
  // Captures nothing and looks Prefs up again, because it may run later from the YES button as
  // well as directly below.
  auto write = [] {
    Prefs* p = Prefs::Instance();
    if (!p) return;
    std::string message;
    const bool ok = ProgressBackup::ExportToFile(p->Store(), FilePath(), message);
    Tell(ok ? "INFO" : "ERROR", ok ? message + ". Copy it to the other device's data folder and press IMPORT there."
                                    : message);
  };
  // The file there may be one copied from another device to IMPORT: it is not replaced unasked.
  if (files::DescribeNonFile(FilePath()).empty()) {
    AskFirst("REPLACE PROGRESS FILE?",
             "There is a progress file at " + FilePath() +
                 " already, perhaps from another device (IMPORT keeps its results). Replace it with this "
                 "device's progress?",
             write);
    return;
  }
  write();
}

void AskAndImport(std::function<void()> imported) {
  if (FileHandoff::Available()) {
    PickAndImport(std::move(imported));
    return;
  }
  const std::string path = FilePath();
  // An empty description means a file is there, so anything else is reported before the player is
  // asked to confirm.
  if (!files::DescribeNonFile(path).empty()) {
    Tell("ERROR", "There is no progress file at " + path + ". Export one on the other device and copy it here.");
    return;
  }
  AskFirst("IMPORT PROGRESS?", "Merge the progress in " + path + "? Each level keeps its better result.", [imported] { Import(imported); });
}

}  // namespace progresstransfer
}  // namespace bubble
