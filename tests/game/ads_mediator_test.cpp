// The ad mediator in the loading scene: start-up, the priority rules for rewarded videos and
// interstitials, the real-time wait, the messages, and the exact log lines.
#include <gtest/gtest.h>

#include "engine/ads/simulated_vantis.h"
#include "engine/ui/text.h"
#include "tests/game/ads_fixture.h"

namespace kelvora::testing {
namespace {

using Mediator = AdsFixture;
using Lines = std::vector<std::string>;

// The time scale is set to 0 before the scene opens, so the 1.0 read afterwards can only come from
// start-up itself. start() then runs 20 frames, about 0.33 s, which leaves room for initialisation
// and for loads that answer after 0.1 s.
TEST_F(Mediator, StartUpLoadsEveryFormatAndOutlivesTheScene) {
  engine.time().setTimeScale(0);
  start();
  EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);  // set by AdsInitializer
  // The comparison is exact, so order counts: the requests and the banner lines come before either
  // answer. Reading the log also empties it.
  EXPECT_EQ(logs(), (Lines{"info: Loading the interstitial ad.", "info: Loading the rewarded ad.",
                           "info: Creating banner view", "info: Loading banner ad.",
                           "info: Interstitial ad loaded with response : simulated Corvex interstitial #1 for "
                           "corvex-test-interstitial-0001",
                           "info: Rewarded ad loaded with response : simulated Corvex rewarded #2 for "
                           "corvex-test-rewarded-0001"}));
  EXPECT_EQ(ads->interstitialId, "corvex-test-interstitial-0001");
  EXPECT_EQ(ads->vantisId, "5550001");
  EXPECT_TRUE(ads->testMode);
  const nlohmann::json d = sim.dumpState();
  EXPECT_EQ(d["corvex"]["sameAppKey"], true);
  EXPECT_EQ(d["corvex"]["initialized"], true);
  EXPECT_EQ(d["vantis"]["gameId"], "5550001");
  EXPECT_TRUE(ads->isRewardedReady);
  EXPECT_TRUE(ads->isInterstitialReady);
  EXPECT_TRUE(d["banner"]);  // a loaded banner view shows itself

  ads->HideCorvexBanner();
  EXPECT_FALSE(sim.dumpState()["banner"]);
  ads->ShowCorvexBanner();
  EXPECT_TRUE(sim.dumpState()["banner"]);

  // The pointer is kept to compare identity across scene loads. Scene 2 builds no ad objects, so
  // the same manager turning up there while AdsInitializer is gone shows that only the manager
  // outlives its scene.
  AdsManager* first = ads;
  load(2);
  EXPECT_EQ(AdsManager::Instance(engine), first);
  EXPECT_TRUE(shown("AdsManager"));
  EXPECT_EQ(engine.find("AdsInitializer"), nullptr);

  // A later scene with its own mediator: the first one stays in use.
  load(0);
  EXPECT_EQ(AdsManager::Instance(engine), first);
  EXPECT_EQ(engine.findAll<AdsManager>().size(), 2u);
}

TEST_F(Mediator, BothReadyRewardedShowsVantisAndKeepsTheCorvexAd) {
  start();
  ads->WatchVideoToGetCoinsOnMain();
  EXPECT_TRUE(shown("AdsManager/MsgPanel"));
  EXPECT_TRUE(animating("AdsManager/MsgPanel/loadingAd"));
  // The show waits one second. 59 frames are 0.983 s, too early, and two more make 1.017 s, so the
  // check does not depend on how sums of 1/60 round at frame 60.
  frames(59);
  EXPECT_TRUE(onScreen().is_null());
  frames(2);
  ASSERT_FALSE(onScreen().is_null());
  EXPECT_EQ(onScreen()["network"], "Vantis");
  EXPECT_EQ(onScreen()["unit"], "Rewarded_Android");
  // Vantis was chosen, so the Corvex ad must still be held and showable, not used up.
  ASSERT_TRUE(ads->rewardedAd);
  EXPECT_TRUE(ads->rewardedAd->canShow());
  frames(1);
  EXPECT_FALSE(ads->isRewardedReady);  // the show started; the placement loads again
  // A load answers after 0.1 s, or 6 frames, so 8 frames are enough for the flag to rise again.
  frames(8);
  EXPECT_TRUE(ads->isRewardedReady);
}

TEST_F(Mediator, OnlyCorvexReadyOpensAfterOneRealSecondWhileTheGameIsFrozen) {
  start({{"fill", {{"vantis", false}}}});
  EXPECT_FALSE(ads->isRewardedReady);
  // Drops the start-up lines, so the later reads see only what the request causes.
  logs();
  // With the game clock stopped, the 59 and 2 frame steps below only work if the wait counts real
  // time; a wait in game time would never end.
  engine.time().setTimeScale(0);
  ads->WatchVideoToGetCoinsOnMain();
  EXPECT_TRUE(shown("AdsManager/MsgPanel"));
  EXPECT_TRUE(logs().empty());  // the held Corvex ad is showable: no new request
  frames(59);
  EXPECT_TRUE(onScreen().is_null());
  frames(2);
  ASSERT_FALSE(onScreen().is_null());
  EXPECT_EQ(onScreen()["network"], "Corvex");
  EXPECT_EQ(onScreen()["format"], "rewarded");

  frames(121);  // the 2 s countdown runs on real time and completes the video
  EXPECT_TRUE(onScreen().is_null());
  // One more frame lets the outcome reach the manager. The test never raises the time scale again,
  // so this payout cannot depend on game time passing.
  frames(1);
  EXPECT_EQ(diamonds(), 15);
  EXPECT_EQ(logs(), (Lines{"info: Loading the rewarded ad.", "info: Rewarded ad full screen content closed."}));
}

TEST_F(Mediator, OfflineShowsTheNoConnectionMessageAndRequestsNothing) {
  // Start-up ran online and loaded ads from both networks, so the refusal comes from the lost
  // connection and not from a lack of ads.
  start();
  logs();
  device.setOnline(false);
  ads->WatchVideoToGetCoinsOnMain();
  EXPECT_TRUE(shown("AdsManager/MsgPanel/noNet"));
  EXPECT_TRUE(animating("AdsManager/MsgPanel/noNet"));
  frames(120);
  EXPECT_TRUE(onScreen().is_null());
  EXPECT_TRUE(logs().empty());
  // reward_number is 1 although no video opened, so the number alone does not mean that a payout
  // is due.
  EXPECT_EQ(ads->reward_number, 1);
}

TEST_F(Mediator, NoAdAnywhereShowsTheNoAdMessageAndRequestsACorvexAd) {
  start({{"fill", {{"vantis", false}, {"corvex", {{"rewarded", false}}}}}});
  logs();
  ads->WatchVideoToGetCoinsOnMain();
  EXPECT_TRUE(shown("AdsManager/MsgPanel/noAd"));
  EXPECT_FALSE(shown("AdsManager/MsgPanel/noNet"));
  // 12 frames are 0.2 s, twice the load delay, so the new request has been answered and both its
  // lines are in the log.
  frames(12);
  EXPECT_EQ(logs(), (Lines{"info: Loading the rewarded ad.", "error: Rewarded ad failed to load an ad with error : No fill."}));
  EXPECT_TRUE(onScreen().is_null());
}

TEST_F(Mediator, AFailedCorvexInterstitialShowsNothingAndIsRequestedAgain) {
  start({{"fill", {{"vantis", false}, {"corvex", {{"interstitial", false}}}}}});
  // The first load's failure shows up only in the start-up lines, so they are kept; reading them
  // also empties the log for the exact check below.
  const Lines startUp = logs();
  EXPECT_NE(std::find(startUp.begin(), startUp.end(), "error: interstitial ad failed to load an ad with error : No fill."),
            startUp.end());
  ads->ShowPriorityInterstitial();
  EXPECT_FALSE(shown("AdsManager/MsgPanel"));
  // Read before another frame runs, so the list holds the new request but not yet its answer.
  EXPECT_EQ(logs(), (Lines{"info: Loading the interstitial ad."}));
  frames(120);
  EXPECT_TRUE(onScreen().is_null());
}

TEST_F(Mediator, InterstitialGoesToVantisFirstAfterOneSecondOfGameTime) {
  start();
  ads->ShowPriorityInterstitial();
  EXPECT_TRUE(shown("AdsManager/MsgPanel"));
  engine.time().setTimeScale(0);  // the delayed call counts game time
  frames(120);
  EXPECT_TRUE(onScreen().is_null());
  engine.time().setTimeScale(1);
  // The 120 frozen frames must not count towards the wait, so 61 more are needed. The rewarded
  // wait differs: it runs on while the game is frozen.
  frames(61);
  ASSERT_FALSE(onScreen().is_null());
  EXPECT_EQ(onScreen()["network"], "Vantis");
  EXPECT_EQ(onScreen()["format"], "interstitial");
  frames(60);
  EXPECT_FALSE(shown("AdsManager/MsgPanel"));  // hidden 2 s after it was shown
}

TEST_F(Mediator, CorvexInterstitialClosesLoggingAndLoadsTheNext) {
  start({{"fill", {{"vantis", false}}}});
  logs();
  ads->ShowPriorityInterstitial();
  frames(61);
  ASSERT_EQ(onScreen()["network"], "Corvex");
  // Skipping ends the ad at once instead of playing out its 2 s. The request for the next ad is
  // logged before the closing line.
  sim.resolve(AdOutcome::Skipped);
  frames(1);
  EXPECT_EQ(logs(), (Lines{"info: Loading the interstitial ad.", "info: Interstitial ad full screen content closed."}));
  frames(7);
  ASSERT_TRUE(ads->interstitialAd);
  EXPECT_TRUE(ads->interstitialAd->canShow());
}

TEST_F(Mediator, AnAdThatFailsToOpenIsLoggedAsAnErrorAndPaysNothing) {
  start({{"fill", {{"vantis", false}}}});
  ads->WatchVideoToGetCoinsOnMain();
  frames(61);
  logs();
  sim.resolve(AdOutcome::Failed);
  frames(1);
  // The log was emptied just before the failure, so the exact list also shows that no new request
  // goes out in that frame.
  EXPECT_EQ(logs(), (Lines{"error: Rewarded ad failed to open full screen content with error : The ad could not be played."}));
  EXPECT_EQ(diamonds(), 0);
}

TEST_F(Mediator, ReadinessLostDuringTheWaitSkipsTheVantisShow) {
  start();
  ads->WatchVideoToGetCoinsOnMain();
  // Clears the flag in the middle of the wait. 70 frames are 1.17 s, so the wait is over by the
  // check: the flag has to be read again then, and the Corvex ad loaded at start-up does not step
  // in.
  ads->isRewardedReady = false;
  frames(70);
  EXPECT_TRUE(onScreen().is_null());
}

TEST_F(Mediator, MessagesHideOnFocusChangeAndNotEnoughCoinsShowsItsOwn) {
  start();
  ads->ShowPriorityInterstitial();
  ASSERT_TRUE(shown("AdsManager/MsgPanel"));
  engine.setAppFocused(false);
  // No frame runs in between, so the panel is hidden within the focus call itself.
  EXPECT_FALSE(shown("AdsManager/MsgPanel"));

  ads->NotEnoughCoins();
  EXPECT_TRUE(shown("AdsManager/MsgPanel/nec"));
  EXPECT_TRUE(animating("AdsManager/MsgPanel/nec"));
  EXPECT_EQ(engine.find("AdsManager/MsgPanel/nec/Text")->get<Text>()->text, "Not enough diamonds!");
}

TEST_F(Mediator, TheMessagePanelPutsAToastAwayAndKeepsTheLoadingMessageOutOfItsWay) {
  start();
  ads->NotEnoughCoins();
  frames(1);
  EXPECT_FALSE(shown("AdsManager/MsgPanel/loadingAd"));
  engine.time().setTimeScale(0);  // toasts count real time
  frames(60 * 2);
  EXPECT_FALSE(shown("AdsManager/MsgPanel"));
  // shown() would be false for both children, because their parent panel is off. activeSelf()
  // reads each child's own flag: the toast is put away, and the loading message is back on for the
  // next time the panel opens.
  EXPECT_FALSE(engine.find("AdsManager/MsgPanel/nec")->activeSelf());
  EXPECT_TRUE(engine.find("AdsManager/MsgPanel/loadingAd")->activeSelf());
}

}  // namespace
}  // namespace kelvora::testing
