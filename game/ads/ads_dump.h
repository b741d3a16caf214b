#pragma once
// The debug dump's "ads" section: both simulated networks' state and what is on screen
// (from AdSimulation), with the mediator's reward number, reward lock and readiness flags.
#include <nlohmann/json.hpp>

namespace kelvora {

class Engine;

nlohmann::json dumpAds(const Engine& engine);

}  // namespace kelvora
