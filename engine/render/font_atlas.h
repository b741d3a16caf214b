#pragma once
// FontAtlas: DejaVu Sans (found through fontconfig) rasterised once into a one-channel GL
// texture with stb_truetype: printable ASCII, Latin-1 and a few symbols (arrows, stars, notes,
// ticks, hearts). Other characters draw as '?'. Needs a current GL context.
//
// Sizes: a font size is the height from the font's ascent to its descent, in any pixel unit;
// metrics below are for a font size of 1 and scale linearly.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace kelvora {

class FontAtlas {
 public:
  struct Glyph {
    glm::vec2 uvMin, uvMax;  // in the atlas (v grows downwards, as rows are stored)
    // Quad corners relative to the pen on the baseline, y up, for font size 1.
    glm::vec2 quadMin, quadMax;
    float advance = 0.0f;
  };

  // Throws RenderError when DejaVu Sans is missing (naming the package fonts-dejavu-core) or
  // the glyphs do not fit.
  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The DejaVu Sans file fontconfig resolves; throws RenderError when there is none.
  static std::string findFontFile();

  const Glyph& glyph(uint32_t codepoint) const;
  GLuint texture() const { return texture_; }
  float ascent() const { return ascent_; }    // above the baseline, font size 1
  float lineHeight() const { return lineHeight_; }
  // Width of one line of UTF-8 text at `fontSize`.
  float measure(std::string_view utf8, float fontSize) const;

  // Decodes the next code point of UTF-8 text at `i` (advancing it); bad bytes give '?'.
  static uint32_t nextCodepoint(std::string_view text, size_t& i);

 private:
  GLuint texture_ = 0;
  float ascent_ = 0.8f, lineHeight_ = 1.2f;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  Glyph fallback_{};
};

}  // namespace kelvora
