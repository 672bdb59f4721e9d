/*
 * Holds one unchecked number that the survival rules copy once at start, so later changes miss a
 * running game.
 */
#pragma once
#include <cstdint>

namespace bubble {

class SurvivalModeSettings {
 public:
  explicit SurvivalModeSettings(int32_t addBubblesAfter) : addBubblesAfter_(addBubblesAfter) {}
  int32_t AddBubblesAfter() const { return addBubblesAfter_; }
  void SetAddBubblesAfter(int32_t v) { addBubblesAfter_ = v; }

 private:
  int32_t addBubblesAfter_;
};

}  // namespace bubble
