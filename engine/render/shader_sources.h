#pragma once
// GLSL 3.30 core sources of the renderer's programs (shader_sources.cpp):
//   world      meshes: the curved-world bend, light, rim, neon edges, emission and glow, world-space
//              patterns (floor lines, hazard stripes, windows), distance fog
//   sky        the gradient behind a camera's world: horizon, zenith and below
//   particles  camera-facing quads, additive, soft round falloff, bent like the world
//   bright/blur/composite  the cheap bloom: bright pass, separable blur, add back
//   ui         UI quads: built-in shapes, fill methods, font atlas glyphs
namespace kelvora::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace kelvora::shaders
