#pragma once
// SimulatedCorvex: the Corvex network on desktop and in tests, run by AdSimulation. Loads are
// answered after the configured delay (filled, or failed with "No fill." / an offline error);
// a loaded interstitial or rewarded ad shows once, as the simulation's overlay; the banner
// view is the strip at the bottom of the screen. See corvex_network.h for the interface.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ads_settings.h"
#include "engine/ads/corvex_network.h"

namespace kelvora {

class AdSimulation;

class SimulatedCorvex : public CorvexNetwork {
 public:
  // Error codes of the simulated network.
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;
  static constexpr int kAlreadyShown = 4;
  static constexpr int kAnotherAdShowing = 5;
  static constexpr int kPlaybackFailed = 6;

  explicit SimulatedCorvex(AdSimulation& simulation) : sim_(simulation) {}
  ~SimulatedCorvex() override;

  void setRequestConfiguration(const CorvexRequestConfiguration& configuration) override;
  void initialize(std::function<void()> completed) override;
  std::shared_ptr<CorvexBannerView> createBannerView(const std::string& adUnitId, CorvexAdSize size,
                                                     CorvexAdPosition position) override;
  void loadInterstitial(const std::string& adUnitId, const CorvexAdRequest& request,
                        CorvexInterstitialLoaded done) override;
  void loadRewarded(const std::string& adUnitId, const CorvexAdRequest& request, CorvexRewardedLoaded done) override;

  bool initialized() const { return initialized_; }
  const CorvexRequestConfiguration& requestConfiguration() const { return configuration_; }
  // Loaded ads of a format that can still be shown.
  int showableAds(AdFormat format) const;
  nlohmann::json dumpState() const;

  // Shared by the ad and banner classes in the .cpp.
  struct Ad;
  struct Banner;
  void refreshBanner();

 private:
  // The reason a request with this unit cannot fill now, or null when it fills.
  std::unique_ptr<CorvexAdError> refusal(const std::string& adUnitId, AdFormat format) const;
  template <class AdT, class Done>
  void load(const std::string& adUnitId, AdFormat format, Done done);

  AdSimulation& sim_;
  CorvexRequestConfiguration configuration_;
  bool initialized_ = false;
  std::array<int, 3> loading_{};  // requests in flight, by AdFormat
  std::vector<std::weak_ptr<Ad>> ads_;
  std::vector<std::weak_ptr<Banner>> banners_;
  int served_ = 0;
};

}  // namespace kelvora
