#pragma once
// The Vantis network's listeners: one interface per step (initialisation, load, show), each
// carrying a life token so the network skips a listener that has been destroyed.
#include <string>

#include "engine/ads/life_token.h"
#include "engine/ads/vantis_types.h"

namespace kelvora {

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

}  // namespace kelvora
