/*
 * Sets the mediator's identifiers in onCreate and starts it in onFirstFrame, because the start-up
 * requests read the identifiers that SetIds stored.
 */
#include "game/ads/ads_initializer.h"

#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"

namespace kelvora {

void AdsInitializer::onCreate() {
  engine().time().setTimeScale(1);
  if (AdsManager* ads = AdsManager::Instance(engine()))
    ads->SetIds(BannerId, InterstitialId, corvexRewardedVideo, vantis_id, vantisTestMode);
}

void AdsInitializer::onFirstFrame() {
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->InitializeSDKandLoadAds();
}

}  // namespace kelvora
