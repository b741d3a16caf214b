#pragma once
// GLSL 3.30 core sources of the UI program (ui_shader_sources.cpp): one quad per image or
// glyph. Images are shapes computed per pixel as signed distances (so every edge is smoothed
// over one window pixel), with their fill method, an optional inner outline and, for icons,
// shading of facets and folds; glyphs sample the font atlas, optionally dilated into an outline.
//
// Kinds: the place of the sprite in kSpriteNames (engine/ui/image.h), or kGlyphKind.
namespace kelvora::shaders {

inline constexpr float kGlyphKind = 100.0f;

extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace kelvora::shaders
