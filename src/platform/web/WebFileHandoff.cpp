/*
 * Connects the game's file handoff to the browser. A file given out becomes a Blob behind a
 * temporary link that is clicked by script; a file taken in comes through a hidden file input. A
 * pick is asynchronous: its callback is stored under a fresh number, the number travels to the
 * script, and the script returns it with the answer to bc_web_file_picked, which takes the
 * callback out of the map and runs it. The answer's two buffers are allocated by the script and
 * freed on the C++ side.
 */
#include "platform/web/WebFileHandoff.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/appinfo/FileHandoff.h"

namespace eng::web {
namespace {

// The picks still waiting for the player, by the number the page answers with.
std::map<int, std::function<void(const FileHandoff::Picked&)>>& Waiting() {
  // Never deleted, so an answer that comes late, even during shutdown, still finds a live map.
  static auto* waiting = new std::map<int, std::function<void(const FileHandoff::Picked&)>>;
  return *waiting;
}

// slice copies the bytes out of the game's memory, so the caller's buffer is needed only during
// the call. The URL stays valid for a minute because the download may still be reading the Blob
// after click returns.
EM_JS(void, bc_web_offer_download, (const char* name, const unsigned char* bytes, int size), {
  const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'text/plain'});
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = UTF8ToString(name);
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
});

// The picker opens from the tap on IMPORT (the browser allows it for a few seconds after a
// tap). The answer comes back through bc_web_file_picked: status 1 bytes, 0 cancelled, -1 an
// error (its text in place of the bytes).
EM_JS(void, bc_web_pick_file, (int id, int maxBytes), {
  const answer = (status, name, bytes) => {
    const nameLen = lengthBytesUTF8(name) + 1;
    const namePtr = _malloc(nameLen);
    stringToUTF8(name, namePtr, nameLen);
    const dataPtr = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, dataPtr);
    _bc_web_file_picked(id, status, namePtr, dataPtr, bytes.length);
  };
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = '.txt,text/plain';
  input.style.display = 'none';
  let settled = false;
  const settle = (status, name, bytes) => {
    if (settled) return;
    settled = true;
    input.remove();
    answer(status, name, bytes);
  };
  input.addEventListener('cancel', () => settle(0, '', new Uint8Array(0)));
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    if (!file) { settle(0, '', new Uint8Array(0)); return; }
    if (file.size > maxBytes) {
      // The size is checked before the file is read, so one over the limit never enters memory; a
      // file of exactly maxBytes passes.
      settle(-1, file.name, new TextEncoder().encode('the file is larger than a progress file can be'));
      return;
    }
    file.arrayBuffer().then(buffer => settle(1, file.name, new Uint8Array(buffer)),
                            error => settle(-1, file.name, new TextEncoder().encode('the browser could not read it')));
  });
  document.body.appendChild(input);
  input.click();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bc_web_file_picked(int id, int status, char* name, unsigned char* bytes, int size) {
  FileHandoff::Picked picked;
  picked.ok = status == 1;
  picked.cancelled = status == 0;
  picked.name = name;
  // Built with an explicit size, so zero bytes inside the file don't cut it short.
  std::string data(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  if (picked.ok)
    picked.bytes = std::move(data);
  else if (status < 0)
    picked.error = std::move(data);
  // Freed before the lookup, so the early return for an unknown number leaks nothing.
  std::free(name);
  std::free(bytes);
  auto it = Waiting().find(id);
  if (it == Waiting().end()) return;
  // The callback leaves the map before it runs: it can run only once, and it may start another
  // pick, which inserts into the same map.
  auto done = std::move(it->second);
  Waiting().erase(it);
  if (done) done(picked);
}

void InstallFileHandoff() {
  FileHandoff::Install(
      [](const std::string& name, const std::string& bytes) {
        bc_web_offer_download(name.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()));
      },
      [](size_t maxBytes, std::function<void(const FileHandoff::Picked&)> done) {
        static int next = 0;
        const int id = ++next;
        // Stored before the picker opens, so that the answer has a callback to find. Numbers start
        // at 1 and differ for each pick, which keeps overlapping picks apart.
        Waiting()[id] = std::move(done);
        bc_web_pick_file(id, static_cast<int>(maxBytes));
      });
}

}  // namespace eng::web
