#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/storage/SaveListener.h"

namespace eng::web {

// The page's script (web/pre.js) owns the mount and the copying; without it (a page of
// someone else's) there is nothing to flush to.
EM_JS(void, bc_flush_saved_data, (), {
  if (Module["bcFlushData"]) Module["bcFlushData"]();
});

void FlushSavedData() { bc_flush_saved_data(); }

void FlushSavedDataAfterEveryChange() { SetSaveListener(FlushSavedData); }

}  // namespace eng::web
