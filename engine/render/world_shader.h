#pragma once
// WorldShader: the game's part of the world and particle vertex shaders, a service
// (engine.service<WorldShader>(), held by RenderServices) that a Renderer reads when it is
// made. `bend` is GLSL defining
//   vec3 bend(vec3 viewPos)   // a vertex's view-space position, bent
// with the uniforms it reads; each such uniform takes, every frame, the value of the shader
// global of the same name (ShaderGlobals). Materials that are not `curved` skip it. Empty:
// nothing bends.
//
// `bendPoint` is the same bend on the CPU, reading the same shader globals; the renderer uses
// it to cull meshes the bend carries out of the view (and to keep those it brings in). Empty
// while `bend` is not: curved meshes are culled only when behind the camera or past its far
// plane.
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace kelvora {

class ShaderGlobals;

struct WorldShader {
  std::string bend;
  std::function<glm::vec3(const glm::vec3& viewPos, const ShaderGlobals& globals)> bendPoint;
};

}  // namespace kelvora
