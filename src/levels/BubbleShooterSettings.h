#pragma once
// The authored tuning numbers of the two modes and the advertising identifiers.
#include <cstdint>
#include <string>

namespace bubble {

struct BubbleShooterSettings {
  // Survival Mode Settings
  int32_t addBubblesAfter = 0;  // After how many moves should new bubbles be added at top?
  // Puzzle Mode Settings
  int32_t shiftBubblesAfter = 0;  // After how many moves should the bubbles be shifted down?
  // Ads Settings / Admob / Android
  std::string admobAppIdAndroid;           // Admob app id for android.
  std::string admobInterstitialIdAndroid;  // Admob interstitial id for android.
  // Ads Settings / Admob / iOS
  std::string admobAppIdIOS;           // Admob app id for iOS.
  std::string admobInterstitialIdIOS;  // Admob interstitial id for iOS.
};

}  // namespace bubble
