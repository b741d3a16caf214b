#include "engine/platform/headless_backend.h"

#include "engine/core/engine.h"

namespace kelvora {

HeadlessBackend::HeadlessBackend(Engine& engine, std::ostream& dumpOut)
    : engine_(engine), driver_(engine, dumpOut, [&engine] { engine.runFrame(DriverScript::kFrameSeconds); }) {
  // The local time starts at the launch and moves with the frames (and the "clock" step), so
  // a script sees the same times however fast the machine runs it.
  engine.wallClock().simulateFrom(WallClock::systemNow());
}

void HeadlessBackend::run(const nlohmann::json& script) { driver_.run(script); }

}  // namespace kelvora
