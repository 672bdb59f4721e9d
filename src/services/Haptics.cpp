#include "services/Haptics.h"

#include "platform/appinfo/Vibration.h"
#include "services/Prefs.h"

namespace bubble::haptics {
namespace {
void Buzz(int milliseconds) {
  if (!eng::Vibration::Available()) return;
  Prefs* prefs = Prefs::Instance();
  // No preferences: a game the solver plays beside the real one (the daily search, a rating),
  // which must never shake the phone.
  if (!prefs || !prefs->IsVibrationOn()) return;
  eng::Vibration::Vibrate(milliseconds);
}
}  // namespace

bool Offered() { return eng::Vibration::Available(); }
void Burst() { Buzz(kBurstMs); }
void Lost() { Buzz(kLostMs); }

}  // namespace bubble::haptics
