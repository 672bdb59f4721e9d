#include "services/Haptics.h"

#include "platform/appinfo/Vibration.h"
#include "services/Prefs.h"

namespace bubble::haptics {
namespace {
void Buzz(int milliseconds) {
  if (!eng::Vibration::Available()) return;
  Prefs* prefs = Prefs::Instance();
  if (prefs && !prefs->IsVibrationOn()) return;
  eng::Vibration::Vibrate(milliseconds);
}
}  // namespace

bool Offered() { return eng::Vibration::Available(); }
void Burst() { Buzz(kBurstMs); }
void Lost() { Buzz(kLostMs); }

}  // namespace bubble::haptics
