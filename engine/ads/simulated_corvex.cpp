/*
 * Answers ad requests from a simulation's queue instead of a real network. A load is posted with
 * the configured delay, judged when it comes due, and hands the game a shared ad object; showing
 * that ad gives the simulation an ended callback, whose outcome comes back as queued
 * notifications. The game owns its ads and banner views, while the network keeps weak references
 * for counting, for the state dump and for choosing the banner strip. Queued work holds the
 * network by plain pointer, so the network has to exist until that work has run.
 */
#include "engine/ads/simulated_corvex.h"

#include <algorithm>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/life_token.h"

namespace kelvora {

// What every simulated full-screen ad shares. `sim` is only touched while `simAlive` says so:
// the game may hold an ad after the simulation has gone.
struct SimulatedCorvex::Ad {
  virtual ~Ad() = default;
  AdSimulation* sim = nullptr;
  LifeWatch simAlive;
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  int serial = 0;
  bool shown = false;
  bool destroyed = false;

  bool live() const { return simAlive.alive() && !destroyed; }
  bool showable() const { return live() && !shown; }
  std::string responseText() const {
    return "simulated Corvex " + std::string(adFormatName(format)) + " #" + std::to_string(serial) + " for " + unit;
  }
};

// A view whose calls only change flags; after each change the network chooses again which view, if
// one qualifies, fills the strip.
struct SimulatedCorvex::Banner : CorvexBannerView, std::enable_shared_from_this<Banner> {
  SimulatedCorvex* net = nullptr;
  LifeWatch simAlive;
  std::string unit;
  CorvexAdPosition position = CorvexAdPosition::Bottom;
  bool loaded = false;
  bool hidden = false;  // a new view shows itself once it has an ad
  bool destroyed = false;
  int loading = 0;
  std::string lastError;

  void load(const CorvexAdRequest&) override {
    if (!simAlive.alive() || destroyed) return;
    // A count rather than a flag because loads can overlap: two calls make it 2, and the dump
    // reports loading until both are answered.
    ++loading;
    // The queued answer shares ownership, so the view outlives the delay even if the game lets go
    // of it.
    auto self = shared_from_this();
    net->sim_.post(net->sim_.settings().loadDelay, [self] {
      --self->loading;
      if (self->destroyed) return;
      if (auto why = self->net->refusal(self->unit, AdFormat::Banner)) {
        // `loaded` is left alone here, so a failed reload keeps the ad from an earlier load and
        // only records the error.
        self->lastError = why->text();
      } else {
        self->loaded = true;
        self->lastError.clear();
      }
      self->net->refreshBanner();
    });
  }
  void show() override { set(hidden, false); }
  void hide() override { set(hidden, true); }
  void destroy() override { set(destroyed, true); }

 private:
  // The flag changes even when the simulation has gone; only the strip refresh depends on it.
  void set(bool& flag, bool value) {
    flag = value;
    if (simAlive.alive()) net->refreshBanner();
  }
};

namespace {

// Queues one notification of ad `self`; it is dropped if the ad is destroyed before it is due.
template <class T, class F>
void notify(const std::shared_ptr<T>& self, F f) {
  if (!self->simAlive.alive()) return;
  self->sim->post(0, [self, f] {
    if (!self->destroyed) f(*self);
  });
}

template <class T>
void failToOpen(const std::shared_ptr<T>& self, int code, std::string text) {
  // The handler is looked up when the notification runs, not when it is queued, so replacing it in
  // between takes effect.
  notify(self, [code, text](T& ad) {
    if (ad.events.failedToOpen) ad.events.failedToOpen(CorvexAdError(code, text));
  });
}

// Puts the ad on screen. `completed` runs (before "closed" is queued) when it was watched to its end.
template <class T>
void open(const std::shared_ptr<T>& self, std::function<void()> completed) {
  if (!self->live()) return;
  // Both refusals come before `shown` is set, so an ad turned away because another is on screen
  // can still be shown later.
  if (self->shown) return failToOpen(self, SimulatedCorvex::kAlreadyShown, "The ad has already been shown.");
  if (self->sim->adOnScreen())
    return failToOpen(self, SimulatedCorvex::kAnotherAdShowing, "Another ad is already on screen.");
  // Set before playback starts, so an ad whose playback then fails is used up as well.
  self->shown = true;
  AdSimulation::FullScreenAd ad;
  ad.network = "Corvex";
  ad.format = self->format;
  ad.unit = self->unit;
  // Capturing `self` keeps the ad and its handlers in existence for as long as the simulation
  // holds this callback, even if the game has released the ad.
  ad.ended = [self, completed](AdOutcome outcome) {
    if (outcome == AdOutcome::Failed)
      return failToOpen(self, SimulatedCorvex::kPlaybackFailed, "The ad could not be played.");
    if (outcome == AdOutcome::Completed && completed) completed();
    notify(self, [](T& a) {
      if (a.events.closed) a.events.closed();
    });
  };
  self->sim->openFullScreen(std::move(ad));
}

class Interstitial final : public CorvexInterstitialAd,
                           public SimulatedCorvex::Ad,
                           public std::enable_shared_from_this<Interstitial> {
 public:
  bool canShow() const override { return showable(); }
  void show() override { open(shared_from_this(), nullptr); }
  void destroy() override { destroyed = true; }
  CorvexResponseInfo responseInfo() const override { return CorvexResponseInfo(responseText()); }
};

class Rewarded final : public CorvexRewardedAd, public SimulatedCorvex::Ad, public std::enable_shared_from_this<Rewarded> {
 public:
  bool canShow() const override { return showable(); }
  void show(std::function<void(const CorvexReward&)> earned) override {
    auto self = shared_from_this();
    // Only a completed outcome reaches this callback, so a skipped ad earns nothing. The reward is
    // queued separately, ahead of the closed notification.
    open(self, [self, earned] {
      notify(self, [earned](Rewarded&) {
        if (earned) earned(CorvexReward{"Reward", 1});
      });
    });
  }
  void destroy() override { destroyed = true; }
  CorvexResponseInfo responseInfo() const override { return CorvexResponseInfo(responseText()); }
};

}  // namespace

SimulatedCorvex::~SimulatedCorvex() = default;

void SimulatedCorvex::setRequestConfiguration(const CorvexRequestConfiguration& configuration) {
  configuration_ = configuration;
}

void SimulatedCorvex::initialize(std::function<void()> completed) {
  // Completion goes through the queue even with no delay, so `completed` is not called from inside
  // initialize().
  sim_.post(0, [this, completed] {
    initialized_ = true;
    if (completed) completed();
  });
}

std::shared_ptr<CorvexBannerView> SimulatedCorvex::createBannerView(const std::string& adUnitId, CorvexAdSize,
                                                                    CorvexAdPosition position) {
  auto banner = std::make_shared<Banner>();
  banner->net = this;
  banner->simAlive = sim_.lifeWatch();
  banner->unit = adUnitId;
  banner->position = position;
  // Weak entries do not remove themselves; pruning at each insertion keeps the list from growing
  // with views that are gone.
  std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
  banners_.push_back(banner);
  return banner;
}

// The first reason that applies wins: an empty unit while offline reports kInvalidRequest, not
// kNetworkError.
std::unique_ptr<CorvexAdError> SimulatedCorvex::refusal(const std::string& adUnitId, AdFormat format) const {
  if (adUnitId.empty()) return std::make_unique<CorvexAdError>(kInvalidRequest, "Invalid ad unit id.");
  if (!sim_.online()) return std::make_unique<CorvexAdError>(kNetworkError, "Network error: the device is offline.");
  const AdFill& fill = sim_.settings().corvex;
  if (!fill.of(format)) return std::make_unique<CorvexAdError>(kNoFill, "No fill.");
  return nullptr;
}

template <class AdT, class Done>
void SimulatedCorvex::load(const std::string& adUnitId, AdFormat format, Done done) {
  ++loading_[static_cast<size_t>(format)];
  sim_.post(sim_.settings().loadDelay, [this, adUnitId, format, done] {
    --loading_[static_cast<size_t>(format)];
    // Judged when the answer is due, so a request made online fails if the device goes offline
    // during the delay.
    if (auto why = refusal(adUnitId, format)) {
      // The error belongs to `why` and is freed when this callback returns; a receiver that needs
      // it later must copy it.
      if (done) done(nullptr, why.get());
      return;
    }
    auto ad = std::make_shared<AdT>();
    ad->sim = &sim_;
    ad->simAlive = sim_.lifeWatch();
    ad->format = format;
    ad->unit = adUnitId;
    // Interstitial and rewarded ads share one counter, and refused loads take no number: an
    // interstitial followed by a rewarded ad get 1 and 2.
    ad->serial = ++served_;
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& a) { return a.expired(); });
    // Only a weak reference stays here, so the ad ends with this callback unless `done` keeps the
    // pointer it is given.
    ads_.push_back(ad);
    if (done) done(ad, nullptr);
  });
}

void SimulatedCorvex::loadInterstitial(const std::string& adUnitId, const CorvexAdRequest&,
                                       CorvexInterstitialLoaded done) {
  load<Interstitial>(adUnitId, AdFormat::Interstitial, std::move(done));
}

void SimulatedCorvex::loadRewarded(const std::string& adUnitId, const CorvexAdRequest&, CorvexRewardedLoaded done) {
  load<Rewarded>(adUnitId, AdFormat::Rewarded, std::move(done));
}

int SimulatedCorvex::showableAds(AdFormat format) const {
  int n = 0;
  for (const auto& w : ads_)
    if (auto a = w.lock(); a && a->format == format && a->showable()) ++n;
  return n;
}

// The first view in creation order that is loaded, visible and not destroyed claims the strip.
// With two loaded views, hiding the first leaves the strip on, now because of the second.
void SimulatedCorvex::refreshBanner() {
  std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
  for (const auto& w : banners_) {
    auto b = w.lock();
    if (b && b->loaded && !b->hidden && !b->destroyed) {
      sim_.setBanner(true, "Corvex");
      return;
    }
  }
  sim_.setBanner(false);
}

nlohmann::json SimulatedCorvex::dumpState() const {
  nlohmann::json banners = nlohmann::json::array();
  // A destroyed view stays in the list while the game still holds it, so it is filtered out here.
  for (const auto& w : banners_)
    if (auto b = w.lock(); b && !b->destroyed)
      banners.push_back({{"adUnitId", b->unit},
                         {"position", b->position == CorvexAdPosition::Top ? "top" : "bottom"},
                         {"loading", b->loading > 0},
                         {"loaded", b->loaded},
                         {"hidden", b->hidden},
                         {"error", b->lastError}});
  auto format = [this](AdFormat f) {
    // `loading` is a number of requests here, while the banner entries above give it as true or
    // false.
    return nlohmann::json{{"loading", loading_[static_cast<size_t>(f)]}, {"loaded", showableAds(f) > 0}};
  };
  return {{"initialized", initialized_},
          {"sameAppKey", configuration_.sameAppKeyEnabled},
          {"bannerViews", std::move(banners)},
          {"interstitial", format(AdFormat::Interstitial)},
          {"rewarded", format(AdFormat::Rewarded)}};
}

}  // namespace kelvora
