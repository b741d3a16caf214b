#pragma once
// GLSL 3.30 core sources of the renderer's programs (shader_sources.cpp):
//   world      meshes: the game's bend (WorldShader), light, rim, neon edges, emission and glow,
//              world-space patterns (floor lines, hazard stripes, windows), distance fog
//   sky        the gradient behind a camera's world: horizon, zenith and below
//   particles  camera-facing quads, additive, soft round falloff, bent like the world
//   bright/blur/composite  the cheap bloom: bright pass, separable blur, add back
//   (the UI program is in ui_shader_sources.h)
#include <string>
#include <string_view>

namespace kelvora::shaders {

// The identity bend: nothing moves.
extern const char* const kNoBend;
// The vertex shaders with `bend` (GLSL defining vec3 bend(vec3 viewPos)) in place; an empty
// bend is kNoBend.
std::string worldVertex(std::string_view bend);
std::string particleVertex(std::string_view bend);
extern const char* const kWorldFragment;
extern const char* const kParticleFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
// Switches (#defines after the #version line): SCALED 1 when the 3D image is smaller than the
// target; SMOOTH 1 smooths a one-sample image's edges (at full scale only); BLOOM 1 adds the
// bloom image.
extern const char* const kCompositeFragment;

}  // namespace kelvora::shaders
