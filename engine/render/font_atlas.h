#pragma once
// FontAtlas: DejaVu Sans, regular and bold (both found through fontconfig), rasterised once
// with stb_truetype into one one-channel atlas: printable ASCII, Latin-1, dashes, quotes, the
// ellipsis and a few symbols (arrows, stars, notes, ticks, hearts). Other characters draw as
// '?'. Metrics and layout need no GL; texture() uploads the atlas at its first call and needs
// a current GL context.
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

enum class FontWeight { Regular, Bold };

class FontAtlas {
 public:
  static constexpr float kBakePixels = 64.0f;  // rasterised font size; drawing scales from it
  static constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;

  struct Glyph {
    glm::vec2 uvMin, uvMax;  // in the atlas (v grows downwards, as rows are stored)
    // Quad corners relative to the pen on the baseline, y up, for font size 1.
    glm::vec2 quadMin, quadMax;
    float advance = 0.0f;
  };

  // Throws RenderError when DejaVu Sans is missing (naming the package fonts-dejavu-core) or
  // the glyphs do not fit. Without the bold file bold text uses the regular glyphs
  // (boldMissing() says so).
  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The DejaVu Sans file of that weight fontconfig resolves; throws RenderError when there is none.
  static std::string findFontFile(FontWeight weight = FontWeight::Regular);

  const Glyph& glyph(uint32_t codepoint, FontWeight weight = FontWeight::Regular) const;
  // The atlas texture (uploaded at the first call, which lets the pixels go).
  GLuint texture() const;
  // Bytes of atlas pixels held in memory: the whole atlas until it is uploaded, then none.
  size_t pixelBytesHeld() const { return pixels_.capacity(); }
  float ascent() const { return ascent_; }    // above the baseline, font size 1
  float lineHeight() const { return lineHeight_; }
  bool boldMissing() const { return boldMissing_; }
  // Width of one line of UTF-8 text at `fontSize`.
  float measure(std::string_view utf8, float fontSize, FontWeight weight = FontWeight::Regular) const;

  // Decodes the next code point of UTF-8 text at `i` (advancing it); bad bytes give '?'.
  static uint32_t nextCodepoint(std::string_view text, size_t& i);

 private:
  mutable GLuint texture_ = 0;
  mutable std::vector<unsigned char> pixels_;  // until uploaded
  float ascent_ = 0.8f, lineHeight_ = 1.2f;
  bool boldMissing_ = false;
  std::unordered_map<uint32_t, Glyph> glyphs_[2];
  Glyph fallback_[2]{};
};

}  // namespace kelvora
