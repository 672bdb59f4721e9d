// The game's short sounds. Each returns a finished buffer: DC-free, faded
// in and out, peaking at about -3 dBFS.
#pragma once

#include "dsp.h"

namespace sfx {

Buffer ButtonSound();
Buffer SwooshSound();
Buffer ShootSound();
Buffer PopSound(double pitch, std::uint32_t seed);
Buffer LandSound();
Buffer ShiftDownSound();
Buffer WinSound();
Buffer GameOverSound();
Buffer ErrorSound();
Buffer ComboSound();
Buffer ReadySound();
Buffer BounceSound();
Buffer WarningSound();
Buffer NewBestSound();
Buffer StarSound();

}  // namespace sfx
