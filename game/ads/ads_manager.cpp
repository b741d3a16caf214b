/*
 * Requests ads from two networks, tracks which are ready and shows them after a short message.
 * SetIds has to run before InitializeSDKandLoadAds, which requests the Corvex ads directly, while
 * the Vantis placements wait for onInitialized. Corvex full-screen ads are held by pointer and
 * judged by canShow(); Vantis ads are tracked by two flags that onLoaded sets and onShowStarted
 * clears. Rewarded videos end in GiveReward, reached through the show callback for Corvex and
 * through onShowCompleted for Vantis.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "game/state/scene_calls.h"

namespace kelvora {

// Clears the shared pointer only if it points here, since Instance() may already have moved on to
// another mediator.
AdsManager::~AdsManager() {
  if (_instance == this) _instance = nullptr;
}

void AdsManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

AdsManager* AdsManager::Instance(Engine& engine) {
  // Null is tested before anything is dereferenced; a destroyed component, a destroyed object or
  // another engine leads to a new search.
  const bool usable = _instance && !_instance->isDestroyed() && !_instance->object().isDestroyed() &&
                      &_instance->engine() == &engine;
  if (!usable) {
    _instance = engine.findFirst<AdsManager>();
    if (_instance) _instance->object().keepAcrossScenes();
  }
  return _instance;
}

// ShowPriorityRewarded is not bound, because it relies on an entry point having set reward_number
// first.
void AdsManager::bindOperations(Bindings<AdsManager>& b) {
  b.op("InitializeSDKandLoadAds", &AdsManager::InitializeSDKandLoadAds)
      .op("ShowPriorityInterstitial", &AdsManager::ShowPriorityInterstitial)
      .op("ShowCorvexBanner", &AdsManager::ShowCorvexBanner)
      .op("HideCorvexBanner", &AdsManager::HideCorvexBanner)
      .op("DestroyBannerAd", &AdsManager::DestroyBannerAd)
      .op("DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd)
      .op("ShowCorvexInterstitial", &AdsManager::ShowCorvexInterstitial)
      .op("ShowCorvexRewarded", &AdsManager::ShowCorvexRewarded)
      .op("ShowVantisInterstitialAd", &AdsManager::ShowVantisInterstitialAd)
      .op("NotEnoughCoins", &AdsManager::NotEnoughCoins)
      .op("WatchVideoToGetCoinsOnMain", &AdsManager::WatchVideoToGetCoinsOnMain)
      .op("WatchVideoToUnlockStagesOnMain", &AdsManager::WatchVideoToUnlockStagesOnMain)
      .op("WATCH_VIDEO_TO_UNLOCK_CHARACTER", &AdsManager::WATCH_VIDEO_TO_UNLOCK_CHARACTER)
      .op("WATCH_VIDEO_TO_REVIVE", &AdsManager::WATCH_VIDEO_TO_REVIVE)
      .op("WATCH_VIDEO_TO_GET_2X", &AdsManager::WATCH_VIDEO_TO_GET_2X)
      .op("WATCH_VIDEO_ON_LEVEL_COMPLETE_LEVEL_UNLOCK", &AdsManager::WATCH_VIDEO_ON_LEVEL_COMPLETE_LEVEL_UNLOCK);
}

CorvexNetwork* AdsManager::corvex() const { return engine().service<CorvexNetwork>(); }
VantisNetwork* AdsManager::vantis() const { return engine().service<VantisNetwork>(); }

// --- start-up ---

void AdsManager::SetIds(std::string banner, std::string interstitial, std::string rewarded, std::string vantisGameId,
                        bool vantisTestMode) {
  bannerId = std::move(banner);
  interstitialId = std::move(interstitial);
  rewardedId = std::move(rewarded);
  vantisId = std::move(vantisGameId);
  testMode = vantisTestMode;
}

void AdsManager::InitializeSDKandLoadAds() {
  if (CorvexNetwork* c = corvex()) {
    CorvexRequestConfiguration configuration;
    configuration.sameAppKeyEnabled = true;
    c->setRequestConfiguration(configuration);
    c->initialize([] {});
  }
  // The requests do not wait for the initialize callback above, which is empty.
  RequestInterstitial();
  RequestRewarded();
  RequestBanner(bannerId);
  InitVantisAd();
}

void AdsManager::InitVantisAd() {
  // Without a game id Vantis is not initialized and no placement is loaded from onInitialized, so
  // with both ready flags still false the priority methods turn to Corvex.
  if (vantisId.empty()) return;
  if (VantisNetwork* v = vantis()) v->initialize(vantisId, testMode, this);
}

void AdsManager::onInitialized() {
  VantisNetwork* v = vantis();
  if (!v) return;
  v->load(vantis_Interstitial_Id, this);
  v->load(vantis_Rewarded_Id, this);
}

void AdsManager::onInitializationFailed(VantisInitializationError, const std::string&) {}

// --- Corvex loading ---

CorvexAdRequest AdsManager::AdRequestBuild() const { return CorvexAdRequest{}; }

void AdsManager::RequestInterstitial() {
  CorvexNetwork* c = corvex();
  if (!c) return;
  // The old ad is dropped before the new load starts, so corvexInterstitialShowable() is false
  // until the callback stores a replacement.
  if (interstitialAd) {
    interstitialAd->destroy();
    interstitialAd.reset();
  }
  Log::info("Loading the interstitial ad.");
  c->loadInterstitial(interstitialId, AdRequestBuild(),
                      [this, alive = life_.watch()](std::shared_ptr<CorvexInterstitialAd> ad, const CorvexAdError* error) {
                        // The token has to be tested first: if the mediator is gone, calling
                        // isDestroyed() through the captured pointer would be undefined behaviour.
                        if (!alive.alive() || isDestroyed()) return;
                        // A failed load leaves interstitialAd empty and schedules no retry; the
                        // next attempt comes from a show call that finds nothing showable. The
                        // error pointer may be null when the ad is, hence the empty text.
                        if (!ad || error) {
                          Log::error("interstitial ad failed to load an ad with error : " +
                                     (error ? error->text() : std::string()));
                          return;
                        }
                        Log::info("Interstitial ad loaded with response : " + ad->responseInfo().text());
                        interstitialAd = std::move(ad);
                        RegisterEventHandlers(*interstitialAd);
                      });
}

// Only closing requests the next ad. A failure to open is just logged, so a reload then waits for
// a show call that finds canShow() false.
void AdsManager::RegisterEventHandlers(CorvexInterstitialAd& ad) {
  ad.events.closed = [this, alive = life_.watch()] {
    if (!alive.alive() || isDestroyed()) return;
    RequestInterstitial();
    Log::info("Interstitial ad full screen content closed.");
  };
  ad.events.failedToOpen = [this, alive = life_.watch()](const CorvexAdError& error) {
    if (!alive.alive() || isDestroyed()) return;
    Log::error("Interstitial ad failed to open full screen content with error : " + error.text());
  };
}

void AdsManager::RequestRewarded() {
  CorvexNetwork* c = corvex();
  if (!c) return;
  // While rewardedAd is empty, ShowPriorityRewarded answers with the noAd message unless a Vantis
  // video is ready.
  if (rewardedAd) {
    rewardedAd->destroy();
    rewardedAd.reset();
  }
  Log::info("Loading the rewarded ad.");
  c->loadRewarded(rewardedId, AdRequestBuild(),
                  [this, alive = life_.watch()](std::shared_ptr<CorvexRewardedAd> ad, const CorvexAdError* error) {
                    if (!alive.alive() || isDestroyed()) return;
                    if (!ad || error) {
                      Log::error("Rewarded ad failed to load an ad with error : " +
                                 (error ? error->text() : std::string()));
                      return;
                    }
                    Log::info("Rewarded ad loaded with response : " + ad->responseInfo().text());
                    rewardedAd = std::move(ad);
                    RegisterEventHandlers(*rewardedAd);
                  });
}

void AdsManager::RegisterEventHandlers(CorvexRewardedAd& ad) {
  ad.events.closed = [this, alive = life_.watch()] {
    if (!alive.alive() || isDestroyed()) return;
    RequestRewarded();
    Log::info("Rewarded ad full screen content closed.");
  };
  ad.events.failedToOpen = [this, alive = life_.watch()](const CorvexAdError& error) {
    if (!alive.alive() || isDestroyed()) return;
    Log::error("Rewarded ad failed to open full screen content with error : " + error.text());
  };
}

// `corvexBannerId` is not used: the view is created for bannerId.
void AdsManager::RequestBanner(const std::string& corvexBannerId) {
  if (!corvex()) return;
  // An existing view is reused and only loads again; the later null test covers a creation that
  // returned nothing.
  if (!_bannerView) CreateBannerView();
  const CorvexAdRequest request = AdRequestBuild();
  Log::info("Loading banner ad.");
  if (_bannerView) _bannerView->load(request);
}

void AdsManager::CreateBannerView() {
  CorvexNetwork* c = corvex();
  if (!c) return;
  Log::info("Creating banner view");
  DestroyBannerAd();
  _bannerView = c->createBannerView(bannerId, CorvexAdSize::Standard, CorvexAdPosition::Bottom);
}

bool AdsManager::corvexInterstitialShowable() const { return interstitialAd && interstitialAd->canShow(); }
bool AdsManager::corvexRewardedShowable() const { return rewardedAd && rewardedAd->canShow(); }

// --- Vantis readiness ---

void AdsManager::onLoaded(const std::string& placementId) {
  if (placementId == vantis_Rewarded_Id) isRewardedReady = true;
  if (placementId == vantis_Interstitial_Id) isInterstitialReady = true;
}

void AdsManager::onLoadFailed(const std::string&, VantisLoadError, const std::string&) {}

void AdsManager::onShowStarted(const std::string& placementId) {
  VantisNetwork* v = vantis();
  if (placementId == vantis_Rewarded_Id) {
    // The flag is cleared before the next load is requested, so the onLoaded that follows can set
    // it again without being overwritten.
    isRewardedReady = false;
    if (v) v->load(vantis_Rewarded_Id, this);
  }
  if (placementId == vantis_Interstitial_Id) {
    isInterstitialReady = false;
    if (v) v->load(vantis_Interstitial_Id, this);
  }
}

void AdsManager::onShowClicked(const std::string&) {}
void AdsManager::onShowFailed(const std::string&, VantisShowError, const std::string&) {}

// --- showing ---

void AdsManager::ShowCorvexBanner() {
  if (_bannerView) _bannerView->show();
}

void AdsManager::HideCorvexBanner() {
  if (_bannerView) _bannerView->hide();
}

void AdsManager::DestroyBannerAd() {
  if (_bannerView) _bannerView->destroy();
}

void AdsManager::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->destroy();
}

// Vantis goes first when its flag is set, otherwise a showable Corvex ad is used. The last line
// runs in every case, so a Corvex ad is requested as a fallback even while a Vantis ad is about to
// open. With neither ready, no message appears and only that request is made.
void AdsManager::ShowPriorityInterstitial() {
  if (isInterstitialReady) {
    ShowLoadAdMsg();
    callLater("ShowVantisInterstitialAd", 1.0);
  } else if (corvexInterstitialShowable()) {
    ShowLoadAdMsg();
    callLater("ShowCorvexInterAfterMsg", 1.0, [this] { ShowCorvexInterAfterMsg(); });
  }
  if (!corvexInterstitialShowable()) RequestInterstitial();
}

void AdsManager::ShowCorvexInterAfterMsg() { ShowCorvexInterstitial(); }

void AdsManager::ShowCorvexInterstitial() {
  // Tested again here because the ad may have been used or destroyed during the one-second wait
  // after the message.
  if (corvexInterstitialShowable())
    interstitialAd->show();
  else
    RequestInterstitial();
}

void AdsManager::ShowVantisInterstitialAd() {
  if (!isInterstitialReady) return;
  if (VantisNetwork* v = vantis()) v->show(vantis_Interstitial_Id, this);
}

void AdsManager::ShowCorvexRewarded() {
  if (corvexRewardedShowable())
    showCorvexRewardedNow();
  else
    RequestRewarded();
}

// Callers must check corvexRewardedShowable() first, as rewardedAd is dereferenced without a test.
// Payment hangs on the reward callback, not on closing, so a video closed without that callback
// pays nothing.
void AdsManager::showCorvexRewardedNow() {
  rewardedAd->show([this, alive = life_.watch()](const CorvexReward&) {
    if (!alive.alive() || isDestroyed()) return;
    GiveReward();
  });
}

void AdsManager::ShowPriorityRewarded() {
  const DeviceServices* device = engine().service<DeviceServices>();
  // A missing DeviceServices counts as online; only a service that reports no connection stops
  // here, before any ad is requested.
  if (device && !device->internetReachable()) {
    showMessage(noNet);
    return;
  }
  if (isRewardedReady) {
    ShowLoadAdMsg();
    startSequence(ShowVantisRewarded(), "ShowVantisRewarded");
  } else if (corvexRewardedShowable()) {
    ShowLoadAdMsg();
    startSequence(ShowCorvexRewardedAfterMsg(), "ShowCorvexRewardedAfterMsg");
  } else {
    showMessage(noAd);
  }
  if (!corvexRewardedShowable()) RequestRewarded();
}

// Waits one second of real time: it runs while the game is frozen (revive offer, pause).
Sequence AdsManager::ShowVantisRewarded() {
  co_await waitRealSeconds(1);
  // The flag is read again after the wait, because the video may have been started in the
  // meantime.
  if (!isRewardedReady) co_return;
  if (VantisNetwork* v = vantis()) v->show(vantis_Rewarded_Id, this);
}

Sequence AdsManager::ShowCorvexRewardedAfterMsg() {
  co_await waitRealSeconds(1);
  if (corvexRewardedShowable())
    showCorvexRewardedNow();
  else
    RequestRewarded();
}

// --- messages ---

void AdsManager::showMessage(const ObjectRef& message) {
  // The panel hosts the messages, so it has to be switched on as well for one to be seen.
  setShown(msgPanel.get(), true);
  setShown(message.get(), true);
  restartTweenAnimation(message.get());
}

void AdsManager::ShowLoadAdMsg() {
  setShown(msgPanel.get(), true);
  // Only the animation is restarted here. MessagePanel sees it playing, notes that loading was
  // asked for, and shows the message once no toast is up.
  restartTweenAnimation(loadingAd.get());
  // Twice the one-second delay before an ad is shown, so the message is still up when the ad is
  // asked to open.
  callLater("HideLoadAdMsg", 2.0, [this] { HideLoadAdMsg(); });
}

void AdsManager::HideLoadAdMsg() { setShown(msgPanel.get(), false); }

void AdsManager::NotEnoughCoins() { showMessage(nec); }

// Gaining and losing focus both close the whole panel, including a toast that is still up.
void AdsManager::onAppFocus(bool) { HideLoadAdMsg(); }

}  // namespace kelvora
