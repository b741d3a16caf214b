#pragma once
// The run-state statics: process-wide flags and counters through which a run's components hand
// over to each other. They live on their owner classes (TileManager::gameOver, ...); this module
// lists them all for the debug dump as "Owner.field".
#include <nlohmann/json.hpp>

namespace kelvora {

nlohmann::json dumpRunState();

}  // namespace kelvora
