#pragma once
// The Corvex ad network as the game sees it: a banner view, interstitial ads and rewarded ads,
// each for an ad unit id. Shaped like the network's SDK; desktop builds and tests use the
// simulated network (simulated_corvex.h). Reached through engine.service<CorvexNetwork>().
//
// Every notification (load results, full-screen closed or failed to open, reward earned) is
// delivered on the main loop, in a later frame than the call that caused it, never inside it.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/corvex_banner_view.h"
#include "engine/ads/corvex_interstitial_ad.h"
#include "engine/ads/corvex_rewarded_ad.h"
#include "engine/ads/corvex_types.h"

namespace kelvora {

// Load results: an ad and no error, or no ad and (usually) an error.
using CorvexInterstitialLoaded = std::function<void(std::shared_ptr<CorvexInterstitialAd>, const CorvexAdError*)>;
using CorvexRewardedLoaded = std::function<void(std::shared_ptr<CorvexRewardedAd>, const CorvexAdError*)>;

class CorvexNetwork {
 public:
  virtual ~CorvexNetwork() = default;
  virtual void setRequestConfiguration(const CorvexRequestConfiguration& configuration) = 0;
  virtual void initialize(std::function<void()> completed) = 0;
  virtual std::shared_ptr<CorvexBannerView> createBannerView(const std::string& adUnitId, CorvexAdSize size,
                                                             CorvexAdPosition position) = 0;
  virtual void loadInterstitial(const std::string& adUnitId, const CorvexAdRequest& request,
                                CorvexInterstitialLoaded done) = 0;
  virtual void loadRewarded(const std::string& adUnitId, const CorvexAdRequest& request,
                            CorvexRewardedLoaded done) = 0;
};

}  // namespace kelvora
