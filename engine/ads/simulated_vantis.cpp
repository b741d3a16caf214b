/*
 * Keeps one state per placement name and moves it through load and show, with listeners told from
 * the simulation's queue. A load marks the placement as loading and settles it as ready or failed
 * after the delay; a show needs a ready placement, uses it up and opens a full-screen ad. Each
 * queued callback carries the listener's pointer together with a life watch taken at call time.
 * State changes happen whether or not the listener still exists.
 */
#include "engine/ads/simulated_vantis.h"

#include "engine/ads/ad_simulation.h"

namespace kelvora {

namespace {

const char* stateName(SimulatedVantis::PlacementState s) {
  switch (s) {
    case SimulatedVantis::PlacementState::NotLoaded: return "notLoaded";
    case SimulatedVantis::PlacementState::Loading: return "loading";
    case SimulatedVantis::PlacementState::Ready: return "ready";
    case SimulatedVantis::PlacementState::Failed: return "failed";
  }
  return "?";
}

// Runs `f(listener)` if the listener still lives when the notification comes due.
template <class L, class F>
std::function<void()> toListener(L* listener, F f) {
  // The watch has to be taken now, since the pointer may dangle by the time the callback runs. A
  // null listener gets a default watch, which counts as expired.
  const LifeWatch watch = listener ? listener->lifeWatch() : LifeWatch();
  return [listener, watch, f] {
    if (listener && watch.alive()) f(*listener);
  };
}

}  // namespace

void SimulatedVantis::initialize(const std::string& gameId, bool testMode, VantisInitializationListener* listener) {
  gameId_ = gameId;
  testMode_ = testMode;
  const LifeWatch watch = listener ? listener->lifeWatch() : LifeWatch();
  // The game id is judged as it was at this call, but the connection as it is after the delay. A
  // failed attempt does not clear an earlier success.
  sim_.post(sim_.settings().loadDelay, [this, gameId, listener, watch] {
    const bool alive = listener && watch.alive();
    if (gameId.empty()) {
      if (alive) listener->onInitializationFailed(VantisInitializationError::InvalidArgument, "The game id is empty.");
    } else if (!sim_.online()) {
      if (alive) listener->onInitializationFailed(VantisInitializationError::NoConnection, "The device is offline.");
    } else {
      // Set outside the listener test, so initialisation succeeds even if nobody is left to hear
      // of it.
      initialized_ = true;
      if (alive) listener->onInitialized();
    }
  });
}

void SimulatedVantis::load(const std::string& placementId, VantisLoadListener* listener) {
  auto& state = placements_[placementId];
  // A ready placement stays ready during a reload, so its ad can still be shown while the new
  // answer is pending.
  if (state != PlacementState::Ready) state = PlacementState::Loading;
  const LifeWatch watch = listener ? listener->lifeWatch() : LifeWatch();
  sim_.post(sim_.settings().loadDelay, [this, placementId, listener, watch] {
    // Records the failure before telling the listener, so a listener that asks for the state sees
    // it. This also overwrites a ready state kept from an earlier load.
    auto fail = [&](VantisLoadError error, const char* message) {
      placements_[placementId] = PlacementState::Failed;
      if (listener && watch.alive()) listener->onLoadFailed(placementId, error, message);
    };
    const auto& known = sim_.settings().vantisPlacements;
    const auto format = known.find(placementId);
    if (!initialized_) return fail(VantisLoadError::NotInitialized, "The network is not initialised.");
    // Has to come before the fill test, which dereferences `format`; an unknown name has no entry
    // to read.
    if (format == known.end()) return fail(VantisLoadError::InvalidPlacement, "No such placement.");
    if (!sim_.online()) return fail(VantisLoadError::NoConnection, "The device is offline.");
    if (!sim_.settings().vantis.of(format->second)) return fail(VantisLoadError::NoFill, "No fill.");
    placements_[placementId] = PlacementState::Ready;
    if (listener && watch.alive()) listener->onLoaded(placementId);
  });
}

void SimulatedVantis::show(const std::string& placementId, VantisShowListener* listener) {
  // Refusals are queued too, so the listener is not called from inside show(). They leave the
  // placement's state as it was: a ready one refused because another ad is showing can be tried
  // again.
  auto failed = [&](VantisShowError error, std::string message) {
    sim_.post(0, toListener(listener, [placementId, error, message](VantisShowListener& l) {
                l.onShowFailed(placementId, error, message);
              }));
  };
  if (!initialized_) return failed(VantisShowError::NotInitialized, "The network is not initialised.");
  if (state(placementId) != PlacementState::Ready) return failed(VantisShowError::NotReady, "The placement is not ready.");
  if (sim_.adOnScreen()) return failed(VantisShowError::AlreadyShowing, "Another ad is already on screen.");

  // Used up before playback, so a video that fails needs a new load as well.
  placements_[placementId] = PlacementState::NotLoaded;  // an ad shows once
  AdSimulation::FullScreenAd ad;
  ad.network = "Vantis";
  const auto known = sim_.settings().vantisPlacements.find(placementId);
  // The settings are looked up again at show time; if the name is no longer listed, the ad is
  // shown as an interstitial.
  ad.format = known == sim_.settings().vantisPlacements.end() ? AdFormat::Interstitial : known->second;
  ad.unit = placementId;
  ad.label = testMode_ ? "test mode" : "";
  // The watch is captured when show() is called, because the listener may be destroyed while the
  // ad plays.
  ad.ended = [this, placementId, listener, watch = listener ? listener->lifeWatch() : LifeWatch()](AdOutcome outcome) {
    sim_.post(0, [placementId, listener, watch, outcome] {
      if (!listener || !watch.alive()) return;
      if (outcome == AdOutcome::Failed)
        listener->onShowFailed(placementId, VantisShowError::VideoFailed, "The video could not be played.");
      else
        listener->onShowCompleted(placementId, outcome == AdOutcome::Completed ? VantisCompletionState::Completed
                                                                               : VantisCompletionState::Skipped);
    });
  };
  // Queued before the ad opens, so the started notification enters the queue ahead of the one
  // posted when the ad ends.
  sim_.post(0, toListener(listener, [placementId](VantisShowListener& l) { l.onShowStarted(placementId); }));
  sim_.openFullScreen(std::move(ad));
}

SimulatedVantis::PlacementState SimulatedVantis::state(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  // A name that was never loaded reads as not loaded, without adding an entry to the map.
  return it == placements_.end() ? PlacementState::NotLoaded : it->second;
}

nlohmann::json SimulatedVantis::dumpState() const {
  nlohmann::json placements = nlohmann::json::object();
  for (const auto& [name, s] : placements_) placements[name] = stateName(s);
  return {{"initialized", initialized_}, {"gameId", gameId_}, {"testMode", testMode_}, {"placements", placements}};
}

}  // namespace kelvora
