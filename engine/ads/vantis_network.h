#pragma once
// The Vantis ad network as the game sees it: initialise with a game id, then load and show ads
// by placement name, with listeners for each step. Shaped like the network's SDK; desktop
// builds and tests use the simulated network (simulated_vantis.h). Reached through
// engine.service<VantisNetwork>().
//
// Listeners are notified on the main loop, in a later frame than the call that caused it. A
// listener that has been destroyed is skipped (each listener carries a life token).
#include <string>

#include "engine/ads/life_token.h"

namespace kelvora {

enum class VantisInitializationError { InvalidArgument, NoConnection, Internal };
enum class VantisLoadError { NotInitialized, NoFill, NoConnection, InvalidPlacement };
enum class VantisShowError { NotInitialized, NotReady, AlreadyShowing, VideoFailed };
// How a shown ad ended: watched to the end, skipped, or the network cannot tell.
enum class VantisCompletionState { Completed, Skipped, Unknown };

const char* completionStateName(VantisCompletionState state);

class VantisListener {
 public:
  LifeWatch lifeWatch() const { return life_.watch(); }

 protected:
  ~VantisListener() = default;

 private:
  LifeToken life_;
};

class VantisInitializationListener : public VantisListener {
 public:
  virtual void onInitialized() = 0;
  virtual void onInitializationFailed(VantisInitializationError error, const std::string& message) = 0;

 protected:
  ~VantisInitializationListener() = default;
};

class VantisLoadListener : public VantisListener {
 public:
  virtual void onLoaded(const std::string& placementId) = 0;
  virtual void onLoadFailed(const std::string& placementId, VantisLoadError error, const std::string& message) = 0;

 protected:
  ~VantisLoadListener() = default;
};

class VantisShowListener : public VantisListener {
 public:
  virtual void onShowStarted(const std::string& placementId) = 0;
  virtual void onShowClicked(const std::string& placementId) = 0;
  virtual void onShowCompleted(const std::string& placementId, VantisCompletionState state) = 0;
  virtual void onShowFailed(const std::string& placementId, VantisShowError error, const std::string& message) = 0;

 protected:
  ~VantisShowListener() = default;
};

class VantisNetwork {
 public:
  virtual ~VantisNetwork() = default;
  virtual void initialize(const std::string& gameId, bool testMode, VantisInitializationListener* listener) = 0;
  virtual bool isInitialized() const = 0;
  virtual void load(const std::string& placementId, VantisLoadListener* listener) = 0;
  virtual void show(const std::string& placementId, VantisShowListener* listener) = 0;
};

}  // namespace kelvora
