// The simulated ad networks: timing and order of notifications, fill and failure, the overlay
// and its countdown, the banner strip, and the life of listeners and ads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/simulated_corvex.h"
#include "engine/ads/simulated_vantis.h"
#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer_system.h"

namespace kelvora {
namespace {

// Takes all three listener roles and writes each call as one line in a single list, so a test can
// compare the order across initialising, loading and showing.
struct Journal : VantisInitializationListener, VantisLoadListener, VantisShowListener {
  std::vector<std::string> lines;
  void onInitialized() override { lines.push_back("init"); }
  void onInitializationFailed(VantisInitializationError, const std::string& m) override { lines.push_back("init failed: " + m); }
  void onLoaded(const std::string& p) override { lines.push_back("loaded " + p); }
  void onLoadFailed(const std::string& p, VantisLoadError, const std::string& m) override {
    lines.push_back("load failed " + p + ": " + m);
  }
  void onShowStarted(const std::string& p) override { lines.push_back("start " + p); }
  void onShowClicked(const std::string& p) override { lines.push_back("click " + p); }
  void onShowCompleted(const std::string& p, VantisCompletionState s) override {
    lines.push_back("complete " + p + " " + completionStateName(s));
  }
  void onShowFailed(const std::string& p, VantisShowError, const std::string& m) override {
    lines.push_back("show failed " + p + ": " + m);
  }
};

// Members are built in the order they are declared: the simulation needs the engine and the
// device, and the two network references are looked up in the engine only after it exists. Tests
// move time by hand through frames(), so the results do not hang on how fast the machine runs.
class AdsSimulated : public ::testing::Test {
 protected:
  static AdsSettings quick() {
    AdsSettings s;
    s.loadDelay = 0.5;
    s.adLength = 2;
    return s;
  }
  Engine engine;
  DeviceServices device{&engine};
  AdSimulation sim{engine, &device, quick()};
  CorvexNetwork& corvex = *engine.service<CorvexNetwork>();
  VantisNetwork& vantis = *engine.service<VantisNetwork>();
  std::vector<std::string> lines;

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  // The answer comes during the 31 frames: 30 make up the 0.5 s delay and one allows for rounding.
  // Null is returned when the load failed. The callback writes to the local `held`, so the delay
  // must stay short enough for the answer to arrive before the return.
  std::shared_ptr<CorvexRewardedAd> loadRewarded() {
    std::shared_ptr<CorvexRewardedAd> held;
    corvex.loadRewarded("unit-r", {}, [&](std::shared_ptr<CorvexRewardedAd> ad, const CorvexAdError* e) {
      held = ad;
      lines.push_back(ad ? "loaded" : "failed: " + e->text());
    });
    frames(31);
    return held;
  }
  void watch(CorvexRewardedAd& ad) {
    ad.events.closed = [this] { lines.push_back("closed"); };
    ad.events.failedToOpen = [this](const CorvexAdError& e) { lines.push_back("failed to open: " + e.text()); };
  }
  // Initialising has to finish before the load, which would otherwise fail, so each gets its own
  // wait. Afterwards the journal has gained "init" and "loaded Rewarded_Android".
  Journal& readyVantis(Journal& j) {
    vantis.initialize("5550001", true, &j);
    frames(31);
    vantis.load("Rewarded_Android", &j);
    frames(31);
    return j;
  }
  std::string overlayText(const char* path) {
    Object* o = engine.find(std::string("AdOverlayCanvas/Backdrop/") + path);
    return o ? o->get<Text>()->text : "<none>";
  }
};

TEST_F(AdsSimulated, LoadsAnswerAfterTheDelayOfRealTimeNeverInsideTheCall) {
  engine.time().setTimeScale(0);  // loads run on real time
  bool answered = false;
  corvex.loadInterstitial("unit-i", {}, [&](std::shared_ptr<CorvexInterstitialAd> ad, const CorvexAdError*) {
    answered = ad != nullptr;
  });
  EXPECT_FALSE(answered);
  // 29 frames are 0.483 s, still short of the 0.5 s delay; two more reach 0.517 s.
  frames(29);
  EXPECT_FALSE(answered);
  frames(2);
  EXPECT_TRUE(answered);

  // Even with no delay, the answer waits for the next frame.
  AdsSettings s = sim.settings();
  s.loadDelay = 0;
  sim.applySettings(s);
  answered = false;
  corvex.loadInterstitial("unit-i", {}, [&](auto ad, auto) { answered = true; });
  EXPECT_FALSE(answered);
  frames(1);
  EXPECT_TRUE(answered);
}

TEST_F(AdsSimulated, FillAndFailureFollowTheSettingsAtAnswerTime) {
  struct Case {
    const char* name;
    nlohmann::json settings;
    const char* unit;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"fills", nlohmann::json::object(), "unit-r", "loaded"},
      {"no fill", {{"fill", {{"corvex", {{"rewarded", false}}}}}}, "unit-r", "failed: No fill."},
      {"other format off", {{"fill", {{"corvex", {{"interstitial", false}}}}}}, "unit-r", "loaded"},
      {"other network off", {{"fill", {{"vantis", false}}}}, "unit-r", "loaded"},
      {"offline", {{"online", false}}, "unit-r", "failed: Network error: the device is offline."},
      {"no unit id", nlohmann::json::object(), "", "failed: Invalid ad unit id."},
  };
  for (const auto& c : cases) {
    // Starting from quick() keeps one case's changes out of the next.
    AdsSettings s = quick();
    s.applyJson(c.settings);
    std::string got;
    corvex.loadRewarded(c.unit, {}, [&](auto ad, const CorvexAdError* e) { got = ad ? "loaded" : "failed: " + e->text(); });
    sim.applySettings(s);  // after the request: the answer decides
    frames(31);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(device.internetReachable(), s.online) << c.name;
  }
}

TEST_F(AdsSimulated, RewardedRunsItsCountdownOnRealTimeThenEarnsAndCloses) {
  auto ad = loadRewarded();
  ASSERT_TRUE(ad && ad->canShow());
  watch(*ad);
  engine.time().setTimeScale(0);
  ad->show([this](const CorvexReward&) { lines.push_back("earned"); });
  EXPECT_FALSE(ad->canShow());  // an ad shows once
  EXPECT_TRUE(sim.adOnScreen());
  EXPECT_EQ(overlayText("Title"), "Advertisement");
  EXPECT_EQ(overlayText("Network"), "Corvex - rewarded");
  EXPECT_EQ(overlayText("Countdown"), "2");
  // 61 frames are 1.017 s, which leaves 0.983 s of the 2 s ad; the countdown rounds up, so it
  // reads 1. The next 60 bring it to 2.017 s and end it.
  frames(61);
  EXPECT_EQ(overlayText("Countdown"), "1");
  frames(60);
  EXPECT_FALSE(sim.adOnScreen());
  // The canvas is switched off, not deleted, so find() still returns it.
  EXPECT_FALSE(engine.find("AdOverlayCanvas")->activeSelf());
  // Notifications are queued, so they get a frame after the ad has ended.
  frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"loaded", "earned", "closed"}));
}

TEST_F(AdsSimulated, ClosingEarlySkipsTheRewardAndFailingReportsIt) {
  auto ad = loadRewarded();
  watch(*ad);
  ad->show([this](const CorvexReward&) { lines.push_back("earned"); });
  frames(10);
  // The click goes straight to the button, with no hit test that would depend on whether the ad
  // may be closed yet.
  engine.find("AdOverlayCanvas/Backdrop/Close")->get<Button>()->click();
  EXPECT_FALSE(sim.adOnScreen());
  frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"loaded", "closed"}));

  lines.clear();
  auto second = loadRewarded();
  watch(*second);
  second->show([this](const CorvexReward&) { lines.push_back("earned"); });
  // resolve() answers whether there was an ad to end. A failed ad reports only that it failed to
  // open, with neither a reward nor a close.
  EXPECT_TRUE(sim.resolve(AdOutcome::Failed));
  EXPECT_FALSE(sim.resolve(AdOutcome::Completed));  // nothing left on screen
  frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"loaded", "failed to open: The ad could not be played."}));
}

TEST_F(AdsSimulated, OneAdOnScreenAtATimeAndAShownAdDoesNotShowAgain) {
  auto first = loadRewarded();
  auto second = loadRewarded();
  watch(*first);
  watch(*second);
  lines.clear();
  // A null reward callback is allowed. The first ad takes the screen, so the second is refused,
  // and the refusal is read after the next frame.
  first->show(nullptr);
  second->show(nullptr);
  frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"failed to open: Another ad is already on screen."}));
  // Freeing the screen first leaves only one reason to refuse the ad: it has been shown before.
  sim.resolve(AdOutcome::Completed);
  first->show(nullptr);
  frames(1);
  // Only the last line is compared, because the first showing's own close is reported before it.
  EXPECT_EQ(lines.back(), "failed to open: The ad has already been shown.");
  EXPECT_FALSE(sim.adOnScreen());
}

TEST_F(AdsSimulated, ADestroyedAdSendsNothingMore) {
  auto ad = loadRewarded();
  watch(*ad);
  lines.clear();
  ad->show([this](const CorvexReward&) { lines.push_back("earned"); });
  sim.resolve(AdOutcome::Completed);
  // The reward and the close are already queued here but not delivered; destroying the ad in
  // between must silence both.
  ad->destroy();
  ad.reset();  // the queued notifications keep what they need alive
  frames(2);
  EXPECT_TRUE(lines.empty());
}

// The page takes every press; the close cross takes them only once the ad may be closed.
TEST_F(AdsSimulated, TheOverlayTakesEveryPressOffTheGameAndTheCrossWaitsUntilClosable) {
  UiPointerSystem pointer(engine);
  auto ad = loadRewarded();
  ad->show(nullptr);
  frames(1);
  auto hit = pointer.hitTest({360, 300});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->element.object->path(), "AdOverlayCanvas/Backdrop");
  const glm::vec2 cross{648, 1152};
  // The press still hits something, so it cannot fall through to the game, but no button answers
  // it.
  auto early = pointer.hitTest(cross);
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->button, nullptr) << "not closable yet";
  EXPECT_FALSE(sim.overlay().closable());
  // The cast may drop a fraction of a frame; the frame already run above makes up for it.
  frames(static_cast<int>(AdSimulation::kClosableAfter * 60));
  EXPECT_TRUE(sim.overlay().closable());
  auto close = pointer.hitTest(cross);
  ASSERT_TRUE(close.has_value());
  EXPECT_EQ(close->element.object->path(), "AdOverlayCanvas/Backdrop/Close");
  EXPECT_NE(close->button, nullptr);
  sim.resolve(AdOutcome::Completed);
  auto next = loadRewarded();
  next->show(nullptr);
  EXPECT_FALSE(sim.overlay().closable()) << "each ad starts not closable";
}

TEST_F(AdsSimulated, BannerStripShowsOnlyALoadedViewThatIsNotHidden) {
  auto banner = corvex.createBannerView("unit-b", CorvexAdSize::Standard, CorvexAdPosition::Bottom);
  banner->load({});
  EXPECT_FALSE(sim.dumpState()["banner"]);
  frames(31);
  EXPECT_TRUE(sim.dumpState()["banner"]);
  ASSERT_NE(engine.find("AdBannerCanvas/Banner/Network"), nullptr);
  EXPECT_EQ(engine.find("AdBannerCanvas/Banner/Network")->get<Text>()->text, "Corvex");
  EXPECT_EQ(engine.find("AdBannerCanvas/Banner/Badge/Label")->get<Text>()->text, "Ad");
  EXPECT_FALSE(engine.find("AdBannerCanvas/Banner/Label")->get<Text>()->text.empty()) << "its one-line message";
  banner->hide();
  // Hiding, showing and destroying take effect at once, with no frame between the call and the
  // check.
  EXPECT_FALSE(sim.dumpState()["banner"]);
  banner->show();
  EXPECT_TRUE(sim.dumpState()["banner"]);
  banner->destroy();
  EXPECT_FALSE(sim.dumpState()["banner"]);

  AdsSettings s = quick();
  s.corvex.banner = false;
  sim.applySettings(s);
  auto unfilled = corvex.createBannerView("unit-b", CorvexAdSize::Standard, CorvexAdPosition::Bottom);
  unfilled->load({});
  frames(31);
  EXPECT_FALSE(sim.dumpState()["banner"]);
  // The destroyed view has left the list, so the unfilled one stands at index 0.
  EXPECT_EQ(sim.dumpState()["corvex"]["bannerViews"][0]["error"], "No fill.");
}

TEST_F(AdsSimulated, VantisInitialisesLoadsAndConsumesAPlacementPerShow) {
  Journal j;
  // Fails, since a placement can load only after initialisation; its line is the first in the
  // journal.
  vantis.load("Rewarded_Android", &j);  // before initialisation
  frames(31);
  readyVantis(j);
  vantis.load("Nowhere", &j);
  frames(31);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"load failed Rewarded_Android: The network is not initialised.", "init",
                                               "loaded Rewarded_Android", "load failed Nowhere: No such placement."}));
  j.lines.clear();

  vantis.show("Rewarded_Android", &j);
  EXPECT_EQ(overlayText("Network"), "Vantis - rewarded, test mode");
  // Showing uses up the loaded ad at once, before another frame runs, which is why the show after
  // the skip is refused.
  EXPECT_EQ(static_cast<SimulatedVantis&>(vantis).state("Rewarded_Android"), SimulatedVantis::PlacementState::NotLoaded);
  frames(1);
  sim.resolve(AdOutcome::Skipped);
  vantis.show("Rewarded_Android", &j);  // consumed: not ready again until loaded
  frames(1);
  vantis.load("Rewarded_Android", &j);
  frames(31);
  vantis.show("Rewarded_Android", &j);
  // 125 frames are 2.083 s, enough for the 2 s ad to end and its last notification to arrive.
  frames(125);  // the countdown runs out
  EXPECT_EQ(j.lines, (std::vector<std::string>{"start Rewarded_Android", "complete Rewarded_Android skipped",
                                               "show failed Rewarded_Android: The placement is not ready.",
                                               "loaded Rewarded_Android", "start Rewarded_Android",
                                               "complete Rewarded_Android completed"}));
}

TEST_F(AdsSimulated, OfflineVantisFailsToInitialiseAndAGoneListenerHearsNothing) {
  device.setOnline(false);
  Journal j;
  vantis.initialize("5550001", false, &j);
  frames(31);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"init failed: The device is offline."}));
  EXPECT_FALSE(vantis.isInitialized());

  device.setOnline(true);
  auto gone = std::make_unique<Journal>();
  vantis.initialize("5550001", false, gone.get());
  // The listener is destroyed while its request is still waiting, and initialisation must finish
  // all the same.
  gone.reset();
  frames(31);  // would crash under the sanitizer if it reached the listener
  EXPECT_TRUE(vantis.isInitialized());
}

}  // namespace
}  // namespace kelvora
