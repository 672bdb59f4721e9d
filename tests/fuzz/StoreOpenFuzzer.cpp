// The preference store opened on damaged files: the input is a main file and a log beside it
// (byte 0: which files exist; bytes 1-4: the main file's length, little-endian; then the main
// file's bytes; the rest is the log). Whatever they hold, the open must give a working store
// that keeps what is written to it, and must never crash, hang or leave a file half changed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/Files.h"
#include "platform/storage/KeyValueStore.h"

namespace {

const std::string& Folder() {
  // Never destroyed: the clean-up at exit below still needs the name after static strings go.
  static const std::string& folder = *new std::string([] {
    // A memory file system where there is one: the store syncs its writes, which on a disk
    // would make each run take a tenth of a second.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "bubblecomb-fuzz-store-XXXXXX").string();
    std::string made = ::mkdtemp(pattern.data());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return made;
  }());
  return folder;
}

void Clear() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  uint8_t which = data[0];
  size_t mainSize = data[1] | size_t{data[2]} << 8 | size_t{data[3]} << 16 | size_t{data[4]} << 24;
  data += 5;
  size -= 5;
  if (mainSize > size) mainSize = size;
  Clear();
  std::string path = Folder() + "/prefs.db", error;
  if (which & 1) eng::files::WriteAllBytes(path, data, mainSize, error);
  if (which & 2) eng::files::WriteAllBytes(path + "-wal", data + mainSize, size - mainSize, error);
  {
    eng::KeyValueStore store;
    store.Open(path, error);
    if (!store.IsOpen()) std::abort();
    store.Entries();
    store.GetInt("LaunchCounter", 0);
    if (!store.SetInt("Fuzz", 7) || store.GetInt("Fuzz") != 7) std::abort();
    store.Update("LaunchCounter", 0, [](int32_t n) { return n == INT32_MAX ? n : n + 1; });
    if (which & 4) store.DeleteAll();
  }
  // What the store left must open cleanly and hold the write.
  eng::KeyValueStore again;
  if (!again.Open(path, error) && !(which & 4)) return 0;  // a file another program's, or kept aside
  if (!(which & 4) && again.IsPersistent() && !again.IsWaitingForFile() && again.GetInt("Fuzz") != 7) std::abort();
  return 0;
}
