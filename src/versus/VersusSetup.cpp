/*
 * Holds one global setup, replaced whole by copy and read by reference.
 */
#include "versus/VersusSetup.h"

namespace bubble {

namespace {
VersusSetup g_setup;
}  // namespace

void SetVersusSetup(const VersusSetup& setup) { g_setup = setup; }
const VersusSetup& CurrentVersusSetup() { return g_setup; }

}  // namespace bubble
