/*
 * Holds the bend twice, as GLSL text and as a CPU function reading the same two globals, so a
 * change to one formula must be made in both.
 */
#include "content/scenes/world_bend.h"

#include <algorithm>

#include "engine/render/shader_globals.h"

namespace kelvora::content {

const char* const kWorldBend = R"(
uniform vec4 _Curvature;
uniform float _Distance;
vec3 bend(vec3 viewPos) {
  float d = max(0.0, -viewPos.z - _Distance);
  float d2 = d * d;
  return viewPos + vec3((_Curvature.x + _Curvature.z) * d2, _Curvature.y * d2, 0.0);
}
)";

glm::vec3 bendPoint(const glm::vec3& viewPos, const ShaderGlobals& globals) {
  const glm::vec4 curvature = globals.getVector("_Curvature");
  // With _Distance 10, a view z of -14 gives d = 4 and d2 = 16; points nearer than 10 clamp to 0
  // and do not move.
  const float d = std::max(0.0f, -viewPos.z - globals.getFloat("_Distance"));
  const float d2 = d * d;
  return viewPos + glm::vec3((curvature.x + curvature.z) * d2, curvature.y * d2, 0.0f);
}

}  // namespace kelvora::content
