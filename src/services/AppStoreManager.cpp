/*
 * Keeps the visited flag of the store listing in the preferences, builds the listing's address for
 * a platform and may ask for a rating at start. Start launches RatingCheckCo, which tests
 * IsRatingDue, waits briefly and hands the address to ShowRatePopup. The popup's positive button
 * sets the flag, and that flag keeps later checks from asking again.
 */
#include "services/AppStoreManager.h"

#include "platform/core/Log.h"
#include "platform/core/PersistentService.h"
#include "services/PopupManager.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

ServiceInstance<AppStoreManager> AppStoreManager::instance;

void AppStoreManager::Awake() { ClaimServiceInstance(this, instance); }

void AppStoreManager::Start() {
  // An instance that did not win the claim in Awake must not run a rating check of its own.
  if (instance.get() != this) return;
  StartTask(RatingCheckCo());
}

bool AppStoreManager::IsStoreListingVisited() const {
  const Prefs* p = Prefs::Instance();
  return p && p->Store().GetInt(k_storeListingVisited, 0) == 1;
}

void AppStoreManager::SetIsStoreListingVisited(bool visited) {
  Prefs* p = Prefs::Instance();
  if (!p) {
    Log::Error("AppStoreManager: cannot store the visited flag, there is no preferences service.");
    return;
  }
  if (!p->Store().SetInt(k_storeListingVisited, visited ? 1 : 0))
    Log::Error("AppStoreManager: cannot store the visited flag.");
}

std::string AppStoreManager::StoreListingLinkFor(RuntimePlatform platform) const {
  switch (platform) {
    case RuntimePlatform::Android:
      return storeListingLinkPrefixAndroid + Application::identifier();
    case RuntimePlatform::IPhonePlayer:
      // Without an identifier the address would lead nowhere in the store.
      if (iTunesID.empty()) return {};
      return storeListingLinkPrefixIOS + iTunesID + "?mt=8";
    case RuntimePlatform::Desktop:
      break;
  }
  // The empty address is the signal for "no listing": ShowRatePopup returns false on it without
  // opening a dialog.
  return {};
}

bool AppStoreManager::IsRatingDue() const {
  const Prefs* p = Prefs::Instance();
  // The comparison is strict: with a threshold of 3 the third launch does not ask, the fourth
  // does.
  return p && p->LaunchCounter() > showRatePopupAfterLaunches && !IsStoreListingVisited();
}

bool AppStoreManager::ShowRatePopup(const std::string& listingLink) {
  PopupManager* popups = PopupManager::Instance();
  if (listingLink.empty() || !popups) return false;
  auto hide = [] {
    if (PopupManager* pm = PopupManager::Instance()) pm->HidePopup();
  };
  // The button may be pressed long after this call returns, so the callback holds a Ref and checks
  // it before writing the flag. The address is captured by value and is opened even if the service
  // has gone.
  Ref<AppStoreManager> self = this;
  popups->ShowPopup(
      ratePopupHeading, ratePopupMsg, ratePopupPositiveBtnTxt, ratePopupNegativeBtnTxt,
      [self, listingLink, hide] {
        if (AppStoreManager* s = self.get()) s->SetIsStoreListingVisited(true);
        Application::OpenURL(listingLink);
        hide();
      },
      hide, hide);
  return true;
}

Task AppStoreManager::RatingCheckCo() {
  if (!Prefs::Instance()) {
    Log::Error("AppStoreManager: no preferences service, the rating check is skipped.");
    co_return;
  }
  if (!IsRatingDue()) co_return;
  // A moment for the first scene to settle before asking.
  ratingCheckWaiting = true;
  co_await WaitForSeconds{0.5f};
  ratingCheckWaiting = false;
  // Where the game has no listing (the desktop) there is nothing to rate.
  ShowRatePopup(StoreListingLink());
}

}  // namespace bubble
