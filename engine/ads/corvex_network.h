#pragma once
// The Corvex ad network as the game sees it: a banner view, interstitial ads and rewarded ads,
// each for an ad unit id. Shaped like the network's SDK; desktop builds and tests use the
// simulated network (simulated_corvex.h). Reached through engine.service<CorvexNetwork>().
//
// Every notification (load results, full-screen closed or failed to open, reward earned) is
// delivered on the main loop, in a later frame than the call that caused it, never inside it.
#include <functional>
#include <memory>
#include <string>

namespace kelvora {

struct CorvexRequestConfiguration {
  bool sameAppKeyEnabled = false;  // let the network share its app key across the publisher's apps
};

// One ad request. The game asks with a default request and sets no options.
struct CorvexAdRequest {};

class CorvexAdError {
 public:
  CorvexAdError(int code, std::string text) : code_(code), text_(std::move(text)) {}
  int code() const { return code_; }
  const std::string& text() const { return text_; }

 private:
  int code_;
  std::string text_;
};

// What the network says about the answer to a request (which source filled it).
class CorvexResponseInfo {
 public:
  explicit CorvexResponseInfo(std::string text = {}) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct CorvexReward {
  std::string type;
  double amount = 0;
};

enum class CorvexAdSize { Standard };  // 320x50 points, the network's standard banner
enum class CorvexAdPosition { Top, Bottom };

class CorvexBannerView {
 public:
  virtual ~CorvexBannerView() = default;
  // Fetches an ad into the view; the view shows it once loaded unless hidden.
  virtual void load(const CorvexAdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

// Notifications of a full-screen ad; set by the holder before showing it.
struct CorvexFullScreenEvents {
  std::function<void()> closed;
  std::function<void(const CorvexAdError&)> failedToOpen;
};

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

// Load results: an ad and no error, or no ad and (usually) an error.
using CorvexInterstitialLoaded = std::function<void(std::shared_ptr<CorvexInterstitialAd>, const CorvexAdError*)>;
using CorvexRewardedLoaded = std::function<void(std::shared_ptr<CorvexRewardedAd>, const CorvexAdError*)>;

class CorvexNetwork {
 public:
  virtual ~CorvexNetwork() = default;
  virtual void setRequestConfiguration(const CorvexRequestConfiguration& configuration) = 0;
  virtual void initialize(std::function<void()> completed) = 0;
  virtual std::shared_ptr<CorvexBannerView> createBannerView(const std::string& adUnitId, CorvexAdSize size,
                                                             CorvexAdPosition position) = 0;
  virtual void loadInterstitial(const std::string& adUnitId, const CorvexAdRequest& request,
                                CorvexInterstitialLoaded done) = 0;
  virtual void loadRewarded(const std::string& adUnitId, const CorvexAdRequest& request,
                            CorvexRewardedLoaded done) = 0;
};

}  // namespace kelvora
