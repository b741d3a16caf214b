/*
 * Starts from the simulation's state, or from an empty object without that service, and writes the
 * mediator's fields on top.
 */
#include "game/ads/ads_dump.h"

#include "engine/ads/ad_simulation.h"
#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"

namespace kelvora {

nlohmann::json dumpAds(const Engine& engine) {
  nlohmann::json out = nlohmann::json::object();
  if (const AdSimulation* sim = engine.service<AdSimulation>()) out = sim->dumpState();
  // Read-only: Instance() would mark an object to survive scene loads.
  const AdsManager* m = AdsManager::_instance;
  // The static pointer may belong to another engine or a destroyed mediator; the search then finds
  // one for this dump without storing it in _instance.
  if (!m || &m->engine() != &engine || m->isDestroyed()) m = engine.findFirst<AdsManager>();
  if (!m) {
    out["mediator"] = nullptr;
    return out;
  }
  out["reward_number"] = m->reward_number;
  out["reward_ready"] = m->reward_ready;
  out["mediator"] = {{"isRewardedReady", m->isRewardedReady},
                     {"isInterstitialReady", m->isInterstitialReady},
                     {"interstitialAd", m->interstitialAd != nullptr},
                     {"rewardedAd", m->rewardedAd != nullptr},
                     {"bannerView", m->_bannerView != nullptr}};
  return out;
}

}  // namespace kelvora
