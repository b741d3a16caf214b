#include "content/scenes/world_bend.h"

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

}  // namespace kelvora::content
