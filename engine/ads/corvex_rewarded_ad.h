#pragma once
// CorvexRewardedAd: a loaded rewarded ad of the Corvex network (CorvexNetwork::loadRewarded).
#include <functional>

#include "engine/ads/corvex_types.h"

namespace kelvora {

class CorvexRewardedAd {
 public:
  virtual ~CorvexRewardedAd() = default;
  virtual bool canShow() const = 0;
  // `earned` is notified when the player has watched enough to earn the reward.
  virtual void show(std::function<void(const CorvexReward&)> earned) = 0;
  virtual void destroy() = 0;
  virtual CorvexResponseInfo responseInfo() const = 0;
  CorvexFullScreenEvents events;
};

}  // namespace kelvora
