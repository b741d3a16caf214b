#pragma once
// RenderServices: the render side every engine needs, with or without a GPU: the shared
// material library, the global shader parameters and the game's world shader code, provided
// as services, and the dump sections "materials" and "shaderGlobals" that read them.
// Construct one next to the Engine (it must outlive the engine's frames and dumps); the GL
// Renderer reads these services (the world shader when it is made, so set it first).
#include "engine/render/material_library.h"
#include "engine/render/shader_globals.h"
#include "engine/render/world_shader.h"

namespace kelvora {

class Engine;

class RenderServices {
 public:
  explicit RenderServices(Engine& engine);
  ~RenderServices();
  RenderServices(const RenderServices&) = delete;
  RenderServices& operator=(const RenderServices&) = delete;

  MaterialLibrary materials;
  ShaderGlobals globals;
  WorldShader world;

 private:
  Engine& engine_;
};

}  // namespace kelvora
