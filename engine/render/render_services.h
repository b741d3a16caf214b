#pragma once
// RenderServices: the render side every engine needs, with or without a GPU: the shared
// material library and the global shader parameters, provided as services, and the dump
// sections "materials" and "shaderGlobals" that read them. Construct one next to the Engine
// (it must outlive the engine's frames and dumps); the GL Renderer reads these services.
#include "engine/render/material_library.h"
#include "engine/render/shader_globals.h"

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

 private:
  Engine& engine_;
};

}  // namespace kelvora
