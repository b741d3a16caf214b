#include "engine/platform/headless_backend.h"

#include "engine/core/engine.h"

namespace kelvora {

HeadlessBackend::HeadlessBackend(Engine& engine, std::ostream& dumpOut)
    : engine_(engine), driver_(engine, dumpOut, [&engine] { engine.runFrame(DriverScript::kFrameSeconds); }) {}

void HeadlessBackend::run(const nlohmann::json& script) { driver_.run(script); }

}  // namespace kelvora
