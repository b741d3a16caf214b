// The offscreen target the drawing benchmarks render into: the level look's 720x1280.
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <string>

#include "engine/platform/screenshot.h"

namespace kelvora::bench {

// A GL context and target of 720x1280 on `engine`. Where no GL context can be made, the
// benchmark is skipped with the reason and nothing comes back.
inline std::unique_ptr<Screenshot> offscreenShot(benchmark::State& state, Engine& engine) {
  try {
    return std::make_unique<Screenshot>(engine, 720, 1280);
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("no offscreen GL context: ") + e.what()).c_str());
    return nullptr;
  }
}

}  // namespace kelvora::bench
