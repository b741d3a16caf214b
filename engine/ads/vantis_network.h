#pragma once
// The Vantis ad network as the game sees it: initialise with a game id, then load and show ads
// by placement name, with listeners for each step. Shaped like the network's SDK; desktop
// builds and tests use the simulated network (simulated_vantis.h). Reached through
// engine.service<VantisNetwork>().
//
// Listeners are notified on the main loop, in a later frame than the call that caused it. A
// listener that has been destroyed is skipped (each listener carries a life token).
#include <string>

#include "engine/ads/vantis_listeners.h"
#include "engine/ads/vantis_types.h"

namespace kelvora {

class VantisNetwork {
 public:
  virtual ~VantisNetwork() = default;
  virtual void initialize(const std::string& gameId, bool testMode, VantisInitializationListener* listener) = 0;
  virtual bool isInitialized() const = 0;
  virtual void load(const std::string& placementId, VantisLoadListener* listener) = 0;
  virtual void show(const std::string& placementId, VantisShowListener* listener) = 0;
};

}  // namespace kelvora
