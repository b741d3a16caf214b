#pragma once
// SimulatedVantis: the Vantis network on desktop and in tests, run by AdSimulation. Placements
// are those of AdsSettings::vantisPlacements (the simulated dashboard); each one is loaded,
// then ready, then consumed when a show starts. Initialisation and loads answer after the
// configured delay. See vantis_network.h for the interface.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ads/vantis_network.h"

namespace kelvora {

class AdSimulation;

class SimulatedVantis : public VantisNetwork {
 public:
  enum class PlacementState { NotLoaded, Loading, Ready, Failed };

  explicit SimulatedVantis(AdSimulation& simulation) : sim_(simulation) {}

  void initialize(const std::string& gameId, bool testMode, VantisInitializationListener* listener) override;
  bool isInitialized() const override { return initialized_; }
  void load(const std::string& placementId, VantisLoadListener* listener) override;
  void show(const std::string& placementId, VantisShowListener* listener) override;

  PlacementState state(const std::string& placementId) const;
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  nlohmann::json dumpState() const;

 private:
  AdSimulation& sim_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::map<std::string, PlacementState, std::less<>> placements_;
};

}  // namespace kelvora
