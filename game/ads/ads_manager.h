#pragma once
// AdsManager: the game's one ad mediator. It drives the Corvex network (banner, interstitial,
// rewarded, by ad unit id) and the Vantis network (interstitial and rewarded placements),
// keeps their ads loaded, shows full-screen ads by priority (Vantis first, Corvex second) with
// a loading message, and answers a missing connection or ad with a message. A completed
// rewarded video pays the reward that its entry point recorded (GiveReward).
//
// Start reading at InitializeSDKandLoadAds, then ShowPriorityRewarded. The networks are the
// engine's services CorvexNetwork and VantisNetwork (simulated on desktop); reachability comes
// from DeviceServices. Without a network service its requests do nothing. Every network
// notification arrives on the main loop; each handler checks that this mediator still lives.
//
// Callers reach the mediator through Instance(engine) and call it typed; scene data and the
// driver reach it by name ("AdsManager.Op").
#include <memory>
#include <string>

#include "engine/ads/corvex_network.h"
#include "engine/ads/life_token.h"
#include "engine/ads/vantis_network.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace kelvora {

class AdsManager : public Component,
                   public VantisInitializationListener,
                   public VantisLoadListener,
                   public VantisShowListener {
  KELVORA_COMPONENT(AdsManager)

 public:
  // --- handed over by AdsInitializer ---
  std::string bannerId;        // Corvex banner ad unit id
  std::string interstitialId;  // Corvex interstitial ad unit id
  std::string rewardedId;      // Corvex rewarded ad unit id
  std::string vantisId;        // Vantis game id
  bool testMode = false;       // Vantis test mode

  std::shared_ptr<CorvexBannerView> _bannerView;        // empty until created
  std::shared_ptr<CorvexInterstitialAd> interstitialAd;  // empty while none is loaded
  std::shared_ptr<CorvexRewardedAd> rewardedAd;          // empty while none is loaded

  // --- set in the scene ---
  ObjectRef msgPanel;   // hosts the four messages
  ObjectRef noNet;      // no connection
  ObjectRef noAd;       // no ad ready
  ObjectRef nec;        // not enough diamonds
  ObjectRef loadingAd;  // an ad is about to open

  std::string vantis_Banner_Id = "Banner_Android";  // nothing loads or shows it
  std::string vantis_Interstitial_Id = "Interstitial_Android";
  std::string vantis_Rewarded_Id = "Rewarded_Android";

  bool isRewardedReady = false;      // a Vantis rewarded video is loaded and not yet started
  bool isInterstitialReady = false;  // a Vantis interstitial is loaded and not yet started

  static inline AdsManager* _instance = nullptr;

  int reward_number = 0;     // which reward the next completed video pays (1..6)
  bool reward_ready = true;  // payouts allowed; closed for 0.3 s of game time after each

  ~AdsManager() override;

  // The mediator in use: the first AdsManager found among the loaded objects, kept across
  // scene loads from then on. A later scene's AdsManager does not replace it. Null when none.
  static AdsManager* Instance(Engine& engine);

  void SetIds(std::string banner, std::string interstitial, std::string rewarded, std::string vantisGameId,
              bool vantisTestMode);
  void InitializeSDKandLoadAds();

  void ShowPriorityInterstitial();
  void ShowCorvexBanner();
  void HideCorvexBanner();
  void DestroyBannerAd();
  void DestroyInterstitialAd();
  void ShowCorvexInterstitial();
  void ShowCorvexRewarded();
  void ShowVantisInterstitialAd();
  void NotEnoughCoins();

  // --- the rewarded entry points: each records its reward and shows a video by priority ---
  void WatchVideoToGetCoinsOnMain();                // 1: +15 "InGameDiamonds"
  void WatchVideoToUnlockStagesOnMain();            // 2: Events.VideoBtn("VideoUnlock")
  void WATCH_VIDEO_TO_UNLOCK_CHARACTER();           // 3: Shop.VideoCharacter_Unlock
  void WATCH_VIDEO_TO_REVIVE();                     // 4: Revive.YouareRevived
  void WATCH_VIDEO_TO_GET_2X();                     // 5: TileManager.DoubleReward
  void WATCH_VIDEO_ON_LEVEL_COMPLETE_LEVEL_UNLOCK();  // 6: Common.VIDEO_BUTTON_CHECK("LEVEL_INDEX")

  // --- Vantis listener roles ---
  void onInitialized() override;
  void onInitializationFailed(VantisInitializationError error, const std::string& message) override;
  void onLoaded(const std::string& placementId) override;
  void onLoadFailed(const std::string& placementId, VantisLoadError error, const std::string& message) override;
  void onShowStarted(const std::string& placementId) override;
  void onShowClicked(const std::string& placementId) override;
  void onShowCompleted(const std::string& placementId, VantisCompletionState state) override;
  void onShowFailed(const std::string& placementId, VantisShowError error, const std::string& message) override;

  void onAppFocus(bool focused) override;
  void onDestroy() override;

  static void bindOperations(Bindings<AdsManager>& b);
  // Checks every target of the reward table as bound (Operations::check); the game runs it
  // once at start-up, after registering its classes.
  static void CheckRewardTargets();

 private:
  CorvexNetwork* corvex() const;
  VantisNetwork* vantis() const;

  void RequestInterstitial();
  void RequestRewarded();
  void RequestBanner(const std::string& corvexBannerId);
  void CreateBannerView();
  void InitVantisAd();
  CorvexAdRequest AdRequestBuild() const;
  void RegisterEventHandlers(CorvexInterstitialAd& ad);
  void RegisterEventHandlers(CorvexRewardedAd& ad);
  bool corvexInterstitialShowable() const;
  bool corvexRewardedShowable() const;
  void showCorvexRewardedNow();

  void ShowPriorityRewarded();
  void ShowLoadAdMsg();
  void HideLoadAdMsg();
  void showMessage(const ObjectRef& message);
  void ShowCorvexInterAfterMsg();
  Sequence ShowVantisRewarded();
  Sequence ShowCorvexRewardedAfterMsg();

  void GiveReward();
  void ReadyAgainReward();

  LifeToken life_;  // network handlers test it: a notification may outlive this mediator
};

}  // namespace kelvora
