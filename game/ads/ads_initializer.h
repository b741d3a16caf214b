#pragma once
// AdsInitializer: a small scene component that hands the ad identifiers to the mediator when it
// is created (setting the time scale back to 1 first) and starts the mediator on its first
// frame. The identifiers are settings of the scene.
#include <string>

#include "engine/core/component.h"

namespace kelvora {

class AdsInitializer : public Component {
  KELVORA_COMPONENT(AdsInitializer)

 public:
  std::string BannerId;             // Corvex banner ad unit id
  std::string InterstitialId;       // Corvex interstitial ad unit id
  std::string corvexRewardedVideo;  // Corvex rewarded ad unit id
  std::string vantis_id;            // Vantis game id
  bool vantisTestMode = true;

  void onCreate() override;
  void onFirstFrame() override;
};

}  // namespace kelvora
