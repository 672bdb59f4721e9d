/*
 * Keeps its own copy of the advertising identifiers for both platforms.
 * BubbleShooterSettingsManager fills it from the authored settings on first request and shares it,
 * so a setter changes what later readers get but not the authored values.
 */
#pragma once
#include <string>
#include <utility>

namespace bubble {

class AdsSettings {
 public:
  // All four arguments are strings, so a swapped pair still compiles: app id before interstitial
  // id, Android before iOS.
  AdsSettings(std::string admobAppIdAndroid, std::string admobInterstitialIdAndroid, std::string admobAppIdIOS,
              std::string admobInterstitialIdIOS)
      : appIdAndroid_(std::move(admobAppIdAndroid)),
        interstitialIdAndroid_(std::move(admobInterstitialIdAndroid)),
        appIdIOS_(std::move(admobAppIdIOS)),
        interstitialIdIOS_(std::move(admobInterstitialIdIOS)) {}
  // The reference follows later setter calls; copy the string to keep the present value.
  const std::string& AdmobAppIdAndroid() const { return appIdAndroid_; }
  void SetAdmobAppIdAndroid(std::string v) { appIdAndroid_ = std::move(v); }
  const std::string& AdmobInterstitialIdAndroid() const { return interstitialIdAndroid_; }
  void SetAdmobInterstitialIdAndroid(std::string v) { interstitialIdAndroid_ = std::move(v); }
  const std::string& AdmobAppIdIOS() const { return appIdIOS_; }
  void SetAdmobAppIdIOS(std::string v) { appIdIOS_ = std::move(v); }
  const std::string& AdmobInterstitialIdIOS() const { return interstitialIdIOS_; }
  void SetAdmobInterstitialIdIOS(std::string v) { interstitialIdIOS_ = std::move(v); }

 private:
  std::string appIdAndroid_, interstitialIdAndroid_, appIdIOS_, interstitialIdIOS_;
};

}  // namespace bubble
