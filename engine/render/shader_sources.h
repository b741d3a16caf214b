#pragma once
// GLSL 3.30 core sources of the renderer's programs (shader_sources.cpp):
//   world      meshes: the curved-world bend, light, rim, neon edges, emission, distance fog
//   particles  camera-facing quads, additive, soft round falloff, bent like the world
//   bright/blur/composite  the cheap bloom: bright pass, separable blur, add back
//   (the UI program is in ui_shader_sources.h)
namespace kelvora::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

}  // namespace kelvora::shaders
