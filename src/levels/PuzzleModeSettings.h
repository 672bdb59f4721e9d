/*
 * Carries one integer from whoever sets it to whoever reads it, stored exactly as given without a
 * range check.
 */
#pragma once
#include <cstdint>

namespace bubble {

class PuzzleModeSettings {
 public:
  explicit PuzzleModeSettings(int32_t shiftBubblesAfter) : shiftBubblesAfter_(shiftBubblesAfter) {}
  int32_t ShiftBubblesAfter() const { return shiftBubblesAfter_; }
  void SetShiftBubblesAfter(int32_t v) { shiftBubblesAfter_ = v; }

 private:
  int32_t shiftBubblesAfter_;
};

}  // namespace bubble
