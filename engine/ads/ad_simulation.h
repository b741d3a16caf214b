#pragma once
// AdSimulation: the desktop stand-in for both ad networks. Nothing leaves the machine: a load
// is answered after a delay of real time, filled or failed as the settings say; a shown
// full-screen ad is a real overlay with a countdown of real time (ads show while the game's
// time scale is 0); the banner is a strip at the bottom of the screen.
//
// Start reading at afterInput: once per frame, before any component runs, it delivers the
// notifications that have come due (each one queued by post, so none ever arrives inside the
// call that caused it) and then runs the countdown of the ad on screen.
//
// Constructing one provides it to the engine as AdSimulation, CorvexNetwork and VantisNetwork
// and registers it as a system; it must outlive the engine's frames. Reachability comes from
// DeviceServices when one is given (applySettings writes "online" through to it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_overlay.h"
#include "engine/ads/ads_settings.h"
#include "engine/ads/life_token.h"
#include "engine/core/engine.h"

namespace kelvora {

class DeviceServices;
class SimulatedCorvex;
class SimulatedVantis;
class CorvexNetwork;
class VantisNetwork;

// How a full-screen ad ended: watched to its end, closed early, or broken while playing.
enum class AdOutcome { Completed, Skipped, Failed };

class AdSimulation : public EngineSystem {
 public:
  AdSimulation(Engine& engine, DeviceServices* device, AdsSettings settings = {});
  ~AdSimulation() override;
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;

  const AdsSettings& settings() const { return settings_; }
  void applySettings(AdsSettings settings);
  bool online() const;

  CorvexNetwork& corvex();
  VantisNetwork& vantis();
  SimulatedCorvex& simulatedCorvex() { return *corvex_; }
  SimulatedVantis& simulatedVantis() { return *vantis_; }

  // --- the ad on screen ---
  bool adOnScreen() const { return static_cast<bool>(showing_); }
  // Ends the ad on screen now as `outcome`; false when none is up.
  bool resolve(AdOutcome outcome);

  // The dump's "ads" section (without the mediator's fields, which the game adds).
  nlohmann::json dumpState() const;

  // --- for the simulated networks ---
  // Runs `fn` on the main loop once `delaySeconds` of real time have passed, at the earliest
  // in the next frame. Notifications run in the order they come due, ties in posting order.
  void post(double delaySeconds, std::function<void()> fn);
  struct FullScreenAd {
    std::string network;  // "Corvex", "Vantis"
    AdFormat format = AdFormat::Interstitial;
    std::string unit;     // ad unit id or placement
    std::string label;    // shown under the network's name
    std::function<void(AdOutcome)> ended;  // runs once, at once (it posts its notifications)
  };
  // Seconds of real time an ad plays before its close cross takes a press (closing it then
  // skips it); an ad shorter than that only ends by itself.
  static constexpr double kClosableAfter = 1.0;
  // Puts a full-screen ad up for adLength seconds; false when one is already up.
  bool openFullScreen(FullScreenAd ad);
  // The banner strip: shown with the name of the `network` it comes from, or hidden.
  void setBanner(bool shown, const std::string& network = {});
  AdOverlay& overlay() { return overlay_; }
  double now() const { return engine_.time().realTime(); }
  // Expires when the simulation goes; ads the game still holds then do nothing.
  LifeWatch lifeWatch() const { return life_.watch(); }

  void afterInput(Engine& engine) override;

 private:
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  struct Showing {
    FullScreenAd ad;
    double secondsLeft;
    double secondsShown = 0;
  };

  LifeToken life_;
  Engine& engine_;
  DeviceServices* device_;
  AdsSettings settings_;
  AdOverlay overlay_;
  std::unique_ptr<SimulatedCorvex> corvex_;
  std::unique_ptr<SimulatedVantis> vantis_;
  std::vector<Pending> pending_;
  std::vector<Pending> dueScratch_;
  uint64_t nextOrder_ = 1;
  std::unique_ptr<Showing> showing_;
};

}  // namespace kelvora
