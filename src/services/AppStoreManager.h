#pragma once
// The game's store listing: its address on each platform, whether the player has visited it,
// and the rating prompt. A persistent service made by the boot component; it reads the
// preferences only when it starts, once every service exists.
#include <cstdint>
#include <string>

#include "platform/appinfo/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"
#include "platform/core/Task.h"

namespace bubble {

class AppStoreManager : public eng::Component {
 public:
  // Set on the service's template.
  std::string ratePopupHeading;
  std::string ratePopupMsg;
  std::string ratePopupPositiveBtnTxt;
  std::string ratePopupNegativeBtnTxt;
  int32_t showRatePopupAfterLaunches = 0;
  std::string moreGamesLinkAndroid;
  std::string iTunesID;
  // The platform whose store lists the game: the one running, unless a test stands in another.
  eng::RuntimePlatform storePlatform = eng::Application::platform();
  // Fixed by the service.
  const std::string k_storeListingVisited = "IsStoreListingVisited";
  const std::string storeListingLinkPrefixAndroid = "https://play.google.com/store/apps/details?id=";
  const std::string storeListingLinkPrefixIOS = "itms://itunes.apple.com/us/app/apple-store/id";

  static AppStoreManager* Instance() { return instance.get(); }

  void Awake() override;
  void Start() override;

  // Only a stored 1 reads as visited. Without the preferences service: not visited, and
  // writing is refused with an error line.
  bool IsStoreListingVisited() const;
  void SetIsStoreListingVisited(bool visited);

  // The listing on the running platform; empty where the game has none.
  std::string StoreListingLink() const { return StoreListingLinkFor(storePlatform); }
  std::string StoreListingLinkFor(eng::RuntimePlatform platform) const;
  const std::string& MoreGamesLink() const { return moreGamesLinkAndroid; }

  // Launched more often than the threshold and the listing not yet visited.
  bool IsRatingDue() const;
  bool IsRatingCheckWaiting() const { return ratingCheckWaiting; }
  // The rating dialog through the popup service: the positive button marks the listing as
  // visited and opens it, the negative one only closes. Shows nothing (false) without a
  // listing or a popup service.
  bool ShowRatePopup(const std::string& listingLink);

 private:
  eng::Task RatingCheckCo();

  static eng::ServiceInstance<AppStoreManager> instance;
  bool ratingCheckWaiting = false;
};

}  // namespace bubble
