#pragma once
// The curved world's bend, as GLSL for the renderer's world and particle shaders
// (WorldShader::bend). In view space, a vertex `d` units beyond _Distance ahead of the camera
// moves sideways by (x + z) * d^2 and up by y * d^2, where (x, y, z) is _Curvature. The curved
// world's phases drive z (CurvedWorld sets both globals), so the track ahead swerves like a
// road turning while the part under the camera stays straight. Zero curvature bends nothing.
#include <glm/glm.hpp>

namespace kelvora {
class ShaderGlobals;
}

namespace kelvora::content {

extern const char* const kWorldBend;
// The same bend on the CPU (WorldShader::bendPoint), for culling.
glm::vec3 bendPoint(const glm::vec3& viewPos, const ShaderGlobals& globals);

}  // namespace kelvora::content
