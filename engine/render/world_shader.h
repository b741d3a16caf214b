#pragma once
// WorldShader: the game's part of the world and particle vertex shaders, a service
// (engine.service<WorldShader>(), held by RenderServices) that a Renderer reads when it is
// made. `bend` is GLSL defining
//   vec3 bend(vec3 viewPos)   // a vertex's view-space position, bent
// with the uniforms it reads; each such uniform takes, every frame, the value of the shader
// global of the same name (ShaderGlobals). Materials that are not `curved` skip it. Empty:
// nothing bends.
#include <string>

namespace kelvora {

struct WorldShader {
  std::string bend;
};

}  // namespace kelvora
