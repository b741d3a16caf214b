#pragma once
// GLSL 3.30 core sources of the UI program (ui_shader_sources.cpp): one quad per image or
// glyph. Images are shapes computed per pixel as signed distances (so every edge is smoothed
// over one window pixel), with their fill method, an optional inner outline and, for icons,
// shading of facets and folds; glyphs sample the font atlas, optionally dilated into an outline.
//
// Kinds: the place of the sprite in kSpriteNames (engine/ui/image.h), or kGlyphKind.
//
// The fragment shader is compiled once per family of kinds, each with only its own code:
// software GL (llvmpipe) runs every branch of a shader for every pixel, so one shader for all
// would make a plain box pay for every icon.
#include <string>

namespace kelvora::shaders {

inline constexpr float kGlyphKind = 100.0f;

enum class UiShaderFamily {
  Shapes,          // the plain box, "rounded", "circle", "ring"
  Icons,           // every other sprite
  Glyphs,          // text
  OutlinedGlyphs,  // text with an outline
};
inline constexpr int kUiShaderFamilies = 4;

UiShaderFamily uiShaderFamily(float kind, bool outlined);

extern const char* const kUiVertex;
std::string uiFragmentSource(UiShaderFamily family);

}  // namespace kelvora::shaders
