#pragma once
// The headless backend: no window and no audio device. Each frame advances a fixed 1/60 s of
// real time, and the engine's wall clock moves with them; input comes from the driver script;
// audio systems pull the mixer offline.
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/platform/driver_script.h"

namespace kelvora {

class Engine;

class HeadlessBackend {
 public:
  HeadlessBackend(Engine& engine, std::ostream& dumpOut);
  DriverScript& driver() { return driver_; }
  // Runs the script (already validated). Throws ScriptError on a step that cannot run.
  void run(const nlohmann::json& script);

 private:
  Engine& engine_;
  DriverScript driver_;
};

}  // namespace kelvora
