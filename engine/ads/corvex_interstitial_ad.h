#pragma once
// CorvexInterstitialAd: a loaded interstitial of the Corvex network (CorvexNetwork::loadInterstitial).
#include "engine/ads/corvex_types.h"

namespace kelvora {

class CorvexInterstitialAd {
 public:
  virtual ~CorvexInterstitialAd() = default;
  // Loaded, not yet shown and not destroyed.
  virtual bool canShow() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  virtual CorvexResponseInfo responseInfo() const = 0;
  CorvexFullScreenEvents events;
};

}  // namespace kelvora
