/*
 * Lends the engine the addresses of this object's three members as services, and on destruction
 * withdraws those still registered.
 */
#include "engine/render/render_services.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace kelvora {

RenderServices::RenderServices(Engine& engine) : engine_(engine) {
  engine.provide<MaterialLibrary>(&materials);
  engine.provide<ShaderGlobals>(&globals);
  engine.provide<WorldShader>(&world);
  // The lambdas capture `this`, so the object must stay at one address while they are registered.
  engine.addDumpSection("materials", [this] { return materials.dump(); });
  engine.addDumpSection("shaderGlobals", [this] { return globals.dump(); });
}

RenderServices::~RenderServices() {
  // Compared first, so a service someone else has provided since stays in place.
  if (engine_.service<MaterialLibrary>() == &materials) engine_.provide<MaterialLibrary>(nullptr);
  if (engine_.service<ShaderGlobals>() == &globals) engine_.provide<ShaderGlobals>(nullptr);
  if (engine_.service<WorldShader>() == &world) engine_.provide<WorldShader>(nullptr);
  // The sections would read freed services; an engine that outlives this dumps them empty.
  engine_.addDumpSection("materials", [] { return nlohmann::json::array(); });
  engine_.addDumpSection("shaderGlobals", [] { return nlohmann::json::object(); });
}

}  // namespace kelvora
