/*
 * Runs both simulated ad networks off one queue of delayed calls and one slot for the ad on
 * screen. Calls queued with post wait there until afterInput finds them due; the same method then
 * moves the countdown on. An ad that runs out and a press of the close cross both end in resolve,
 * which empties the slot before telling the ad's owner.
 */
#include "engine/ads/ad_simulation.h"

#include <algorithm>
#include <iterator>

#include "engine/ads/simulated_corvex.h"
#include "engine/ads/simulated_vantis.h"
#include "engine/device/device_services.h"

namespace kelvora {

// The networks receive *this while pending_ and showing_ are still unconstructed, so their
// constructors must not post or open an ad.
AdSimulation::AdSimulation(Engine& engine, DeviceServices* device, AdsSettings settings)
    : engine_(engine),
      device_(device),
      overlay_(engine),
      corvex_(std::make_unique<SimulatedCorvex>(*this)),
      vantis_(std::make_unique<SimulatedVantis>(*this)) {
  applySettings(std::move(settings));
  engine_.addSystem(this);
  engine_.provide<AdSimulation>(this);
  engine_.provide<CorvexNetwork>(corvex_.get());
  engine_.provide<VantisNetwork>(vantis_.get());
}

AdSimulation::~AdSimulation() {
  engine_.removeSystem(this);
  // Withdraws the services only while they are still this object's, so a simulation provided later
  // keeps its own registration.
  if (engine_.service<AdSimulation>() == this) {
    engine_.provide<AdSimulation>(nullptr);
    engine_.provide<CorvexNetwork>(nullptr);
    engine_.provide<VantisNetwork>(nullptr);
  }
}

void AdSimulation::applySettings(AdsSettings settings) {
  settings_ = std::move(settings);
  if (device_) device_->setOnline(settings_.online);
}

// With a device, its answer wins over settings_.online, so the two can differ in the dump.
bool AdSimulation::online() const { return device_ ? device_->internetReachable() : settings_.online; }

CorvexNetwork& AdSimulation::corvex() { return *corvex_; }
VantisNetwork& AdSimulation::vantis() { return *vantis_; }

void AdSimulation::post(double delaySeconds, std::function<void()> fn) {
  // A negative delay counts as zero; the running number settles ties between equal due times.
  pending_.push_back({now() + std::max(0.0, delaySeconds), nextOrder_++, std::move(fn)});
}

bool AdSimulation::openFullScreen(FullScreenAd ad) {
  if (showing_) return false;
  const std::string detail = ad.label.empty() ? adFormatName(ad.format) : std::string(adFormatName(ad.format)) + ", " + ad.label;
  overlay_.showFullScreen(ad.network, detail, [this] { resolve(AdOutcome::Skipped); });
  // The length is copied here, so later settings do not change an ad already running.
  showing_ = std::make_unique<Showing>(Showing{std::move(ad), settings_.adLength});
  overlay_.setSecondsLeft(showing_->secondsLeft);
  return true;
}

bool AdSimulation::resolve(AdOutcome outcome) {
  // A second call for the same ad stops here, so its handler cannot run twice.
  if (!showing_) return false;
  // Take the ad off the screen first: its notifications may open the next one.
  std::unique_ptr<Showing> ended = std::move(showing_);
  overlay_.hideFullScreen();
  if (ended->ad.ended) ended->ad.ended(outcome);
  return true;
}

void AdSimulation::setBanner(bool shown, const std::string& network) {
  if (shown)
    overlay_.showBanner(network);
  else
    overlay_.hideBanner();
}

void AdSimulation::afterInput(Engine& engine) {
  // Notifications that have come due, in due order; whatever they post waits for a later frame.
  const double t = now();
  dueScratch_.clear();
  // Entries still waiting go to the front in their old order, leaving the due ones as a tail to
  // cut off.
  auto notDue = std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due > t; });
  if (notDue != pending_.end()) {
    std::move(notDue, pending_.end(), std::back_inserter(dueScratch_));
    pending_.erase(notDue, pending_.end());
    std::sort(dueScratch_.begin(), dueScratch_.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // Handlers may post while this loop runs: that grows pending_, not the list being walked.
    for (auto& p : dueScratch_) p.fn();
    dueScratch_.clear();
  }

  // The countdown of the ad on screen counts real time: ads run while the game is frozen.
  if (showing_) {
    showing_->secondsLeft -= engine.time().unscaledDeltaTime();
    showing_->secondsShown += engine.time().unscaledDeltaTime();
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // less than 1.0.
    overlay_.setClosable(showing_->secondsShown >= kClosableAfter - 1e-9);
    if (showing_->secondsLeft <= 1e-9)
      resolve(AdOutcome::Completed);
    else
      overlay_.setSecondsLeft(showing_->secondsLeft);
  }
}

nlohmann::json AdSimulation::dumpState() const {
  nlohmann::json onScreen = nullptr;
  if (showing_)
    onScreen = {{"network", showing_->ad.network},
                {"format", adFormatName(showing_->ad.format)},
                {"unit", showing_->ad.unit},
                {"secondsLeft", showing_->secondsLeft}};
  return {{"settings", settings_.toJson()},
          {"online", online()},
          {"corvex", corvex_->dumpState()},
          {"vantis", vantis_->dumpState()},
          {"onScreen", std::move(onScreen)},
          {"banner", overlay_.bannerShown()}};
}

}  // namespace kelvora
