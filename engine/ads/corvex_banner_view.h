#pragma once
// CorvexBannerView: a banner of the Corvex network, made by CorvexNetwork::createBannerView.
#include "engine/ads/corvex_types.h"

namespace kelvora {

class CorvexBannerView {
 public:
  virtual ~CorvexBannerView() = default;
  // Fetches an ad into the view; the view shows it once loaded unless hidden.
  virtual void load(const CorvexAdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

}  // namespace kelvora
