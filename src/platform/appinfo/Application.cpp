/*
 * Keeps the application's identifier, folders and opened links in one process-wide state, and
 * opens links through xdg-open. OpenURL checks the link, records it, and stops there with success
 * unless external opening is allowed. Otherwise it finds the opener on PATH and starts it in a
 * separate process without waiting for it to finish. The state has no lock, so calls from several
 * threads need their own ordering.
 */
#include "platform/appinfo/Application.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/Log.h"

namespace eng {
namespace {

struct AppState {
  std::string identifier = "org.bubblecomb.game";
  std::string persistentDataPath;
  std::string dataPath;
  std::vector<std::string> opened;
  bool externalOpen = false;
};

AppState& A() {
  // Allocated once and never freed, so it can still be used while other static objects are
  // destroyed at exit.
  static AppState* s = new AppState;
  return *s;
}

// scheme ":" rest, printable ASCII only. The leading letter also means a URL can never be
// read by the opener as one of its options.
std::string CheckUrl(const std::string& url) {
  // An empty result means the link is accepted; any other text is the reason that OpenURL logs.
  if (url.empty()) return "the link is empty";
  if (url.size() > 4096) return "the link is too long";
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return "the link holds spaces or control characters";
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "the link has no scheme (like https:)";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "the link's scheme must start with a letter";
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "the link's scheme has odd characters";
  }
  return {};
}

// The opener's full path from PATH, found before forking so the child only execs.
std::string FindOnPath(const std::string& exe) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With "/usr/bin:/bin" (13 characters) the entries start at 0 and 9; start then becomes 14 and
  // the loop ends. An empty last entry begins exactly at p.size(), which substr still allows.
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    // An empty PATH entry traditionally means the current directory; it is skipped here.
    if (!dir.empty()) {
      std::string full = dir + "/" + exe;
      struct stat st {};
      // The regular-file test matters because a directory can also pass X_OK.
      if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
    }
    start = end + 1;
  }
  return {};
}

// Runs `exe url` detached: the middle child exits at once so the opener is never a zombie
// of ours, and nothing waits on the browser.
bool Spawn(const std::string& exe, const std::string& url) {
  // Built before the fork, so the child has nothing to allocate. execv takes non-const pointers
  // but does not change the strings.
  char* const argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t mid = ::fork();
  if (mid < 0) return false;
  // The middle process only forks again and reports whether that worked. It leaves through _exit,
  // so the parent's exit handlers and copied output buffers do not run or flush a second time.
  if (mid == 0) {
    pid_t child = ::fork();
    if (child == 0) {
      ::execv(exe.c_str(), argv);
      ::_exit(127);
    }
    ::_exit(child < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(mid, &status, 0) < 0) {
  }
  // True means the second fork succeeded. If execv fails, the grandchild exits with 127, which is
  // not seen here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Fixed at compile time. macOS defines __APPLE__ but not the iPhone macro, so it counts as
// Desktop.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
  return RuntimePlatform::IPhonePlayer;
#else
  return RuntimePlatform::Desktop;
#endif
}

const std::string& Application::identifier() { return A().identifier; }
void Application::SetIdentifier(std::string id) { A().identifier = std::move(id); }
const std::string& Application::persistentDataPath() { return A().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { A().persistentDataPath = std::move(path); }
const std::string& Application::dataPath() { return A().dataPath; }
void Application::SetDataPath(std::string path) { A().dataPath = std::move(path); }
const std::vector<std::string>& Application::OpenedURLs() { return A().opened; }
void Application::ClearOpenedURLs() { A().opened.clear(); }
void Application::SetExternalOpenAllowed(bool allowed) { A().externalOpen = allowed; }
bool Application::externalOpenAllowed() { return A().externalOpen; }

bool Application::OpenURL(const std::string& url) {
  if (std::string why = CheckUrl(url); !why.empty()) {
    Log::Error("cannot open link: " + why);
    return false;
  }
  // Recorded before any attempt to open, so a link stays in OpenedURLs even when the opener is
  // missing or fails to start.
  A().opened.push_back(url);
  if (!A().externalOpen) {
    Log::Info("link not opened (opening links is off): " + url);
    // Opening being off counts as success, so callers behave the same as when a browser starts.
    return true;
  }
  std::string exe = FindOnPath("xdg-open");
  if (exe.empty()) {
    Log::Error("cannot open link: xdg-open is not installed");
    return false;
  }
  if (!Spawn(exe, url)) {
    Log::Error("cannot open link: starting xdg-open failed");
    return false;
  }
  return true;
}

}  // namespace eng
