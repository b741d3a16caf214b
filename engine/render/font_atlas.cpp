/*
 * Builds a glyph atlas on the CPU, uploads it lazily and decodes the text drawn with it. The
 * constructor locates both faces through fontconfig, packs them into one shared pixel buffer and
 * fills a glyph table per face, with metrics scaled to font size 1. From then on glyph() and
 * measure() read just those tables and need no GL. The first texture() call moves the pixels to
 * the GPU and drops the CPU copy, so later calls return the stored texture name.
 */
#include "engine/render/font_atlas.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/render/gl_program.h"

namespace kelvora {

namespace {

const char* const kMissingFont =
    "the font DejaVu Sans was not found; install the package fonts-dejavu-core";

// A run of consecutive code points, the last being first + count - 1: {0x2013, 20} ends at 0x2026,
// the ellipsis.
struct Range {
  uint32_t first, count;
};
// ASCII, Latin-1, dashes to the ellipsis, arrows, stars, hearts, notes, ticks.
constexpr Range kRanges[] = {{32, 95},    {160, 96},  {0x2013, 20}, {0x2190, 4},
                             {0x2605, 2}, {0x2665, 1}, {0x266A, 2},  {0x2713, 2}};

// A file that cannot be opened yields an empty vector instead of an error, so callers test for
// empty.
std::vector<unsigned char> readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string FontAtlas::findFontFile(FontWeight weight) {
  // A configuration of our own, freed again, so nothing of fontconfig outlives the lookup.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw RenderError(std::string("fontconfig does not start: ") + kMissingFont);
  const char* name = weight == FontWeight::Bold ? "DejaVu Sans:bold" : "DejaVu Sans";
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  // Both substitutions have to run before FcFontMatch, which expects a pattern with the configured
  // rules and defaults filled in.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file, family;
  // Stays 0 when the match carries no weight, which passes as regular and fails as bold.
  int matchedWeight = 0;
  if (match) {
    // The strings belong to the match pattern, so they are copied into file and family before it
    // is destroyed.
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) family = reinterpret_cast<char*>(value);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    FcPatternDestroy(match);
  }
  FcConfigDestroy(config);
  // fontconfig answers every query with some font; only DejaVu Sans itself will do, and for
  // bold its bold face (not the regular one it falls back to).
  const bool weightOk = weight == FontWeight::Regular ? matchedWeight < FC_WEIGHT_BOLD : matchedWeight >= FC_WEIGHT_BOLD;
  if (file.empty() || family != "DejaVu Sans" || !weightOk || !std::filesystem::exists(file))
    throw RenderError(kMissingFont);
  return file;
}

FontAtlas::FontAtlas() {
  std::vector<unsigned char> ttf[2];
  const std::string regular = findFontFile(FontWeight::Regular);
  ttf[0] = readFile(regular);
  // Just the bold lookup is caught: without a regular face there is nothing to draw with, so that
  // error leaves the constructor.
  try {
    ttf[1] = readFile(findFontFile(FontWeight::Bold));
  } catch (const RenderError&) {
    boldMissing_ = true;
  }
  // Keeps a pointer into ttf[0], which therefore has to stay alive and unchanged while info is
  // used.
  stbtt_fontinfo info;
  // The empty test comes first because stbtt_GetFontOffsetForIndex reads the header bytes straight
  // away.
  if (ttf[0].empty() || !stbtt_InitFont(&info, ttf[0].data(), stbtt_GetFontOffsetForIndex(ttf[0].data(), 0)))
    throw RenderError("the font file " + regular + " cannot be read; reinstall the package fonts-dejavu-core");
  if (!boldMissing_) {
    // Used just to check that the bold data parses; packing below starts again from the raw bytes.
    // A file that fails here is treated like a missing one.
    stbtt_fontinfo bold;
    if (ttf[1].empty() || !stbtt_InitFont(&bold, ttf[1].data(), stbtt_GetFontOffsetForIndex(ttf[1].data(), 0)))
      boldMissing_ = true;
  }

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Descent is negative below the baseline, so the difference is the full height. With ascent 1900
  // and descent -500, unit is 1/2400 and ascent_ becomes about 0.79.
  const float unit = 1.0f / static_cast<float>(ascent - descent);  // font units to font size 1
  ascent_ = static_cast<float>(ascent) * unit;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * unit;

  pixels_.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels_.data(), kAtlasWidth, kAtlasHeight, 0, 4, nullptr))  // padding for the mipmaps
    throw RenderError("the font atlas cannot be set up");
  // Glyphs per face, 222 with the ranges above; one array of that size serves all ranges.
  size_t total = 0;
  for (const Range& r : kRanges) total += r.count;
  const float toSize = 1.0f / kBakePixels;
  const float tu = 1.0f / static_cast<float>(kAtlasWidth), tv = 1.0f / static_cast<float>(kAtlasHeight);
  // Both faces go through the same pack context, so their glyphs share the atlas without
  // overlapping.
  for (int face = 0; face < (boldMissing_ ? 1 : 2); ++face) {
    std::vector<stbtt_packedchar> chars(total);
    std::vector<stbtt_pack_range> ranges;
    size_t at = 0;
    for (const Range& r : kRanges) {
      stbtt_pack_range pr{};
      pr.font_size = kBakePixels;
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = static_cast<int>(r.count);
      // Each range writes to its own stretch of chars. The vector has its final size already, so
      // these pointers stay valid: the second range starts at 95, the third at 191.
      pr.chardata_for_range = chars.data() + at;
      ranges.push_back(pr);
      at += r.count;
    }
    const unsigned char* data = ttf[face].data();
    if (!stbtt_PackFontRanges(&pack, data, stbtt_GetFontOffsetForIndex(data, 0), ranges.data(),
                              static_cast<int>(ranges.size()))) {
      // The context holds heap memory and has no destructor, so it is ended by hand before the
      // throw.
      stbtt_PackEnd(&pack);
      throw RenderError("the glyphs of DejaVu Sans do not fit the font atlas");
    }
    // Walks the ranges in the order they were laid out, so chars[at] belongs to code point r.first
    // + k.
    at = 0;
    for (const Range& r : kRanges)
      for (uint32_t k = 0; k < r.count; ++k, ++at) {
        const stbtt_packedchar& c = chars[at];
        Glyph g;
        g.uvMin = {c.x0 * tu, c.y0 * tv};
        g.uvMax = {c.x1 * tu, c.y1 * tv};
        // stb_truetype measures y downwards from the baseline and the quads use y up, so the
        // offsets are negated and top and bottom swap. A glyph whose top is at yoff -48 gets
        // quadMax.y = 48 / 64 = 0.75.
        g.quadMin = {c.xoff * toSize, -c.yoff2 * toSize};
        g.quadMax = {c.xoff2 * toSize, -c.yoff * toSize};
        g.advance = c.xadvance * toSize;
        glyphs_[face][r.first + k] = g;
      }
    // '?' (63) lies in the first range, so this entry was filled by the loop above.
    fallback_[face] = glyphs_[face]['?'];
  }
  stbtt_PackEnd(&pack);
  // Copying the regular tables keeps index 1 usable, so glyph() needs no check for a missing bold
  // face.
  if (boldMissing_) {
    glyphs_[1] = glyphs_[0];
    fallback_[1] = fallback_[0];
  }
}

FontAtlas::~FontAtlas() {
  // The texture name is 0 until texture() has run, so an atlas used for metrics alone can be
  // destroyed without a GL context.
  if (texture_) glDeleteTextures(1, &texture_);
}

GLuint FontAtlas::texture() const {
  if (texture_) return texture_;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The rows are single bytes with no padding between them; the default alignment of 4 is put back
  // after the upload for other code.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Mipmaps keep small text (a small window) smooth instead of shimmering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);  // a quarter size at most: glyphs stay apart
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  std::vector<unsigned char>().swap(pixels_);  // `= {}` would empty it and keep its 2 MB
  return texture_;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t codepoint, FontWeight weight) const {
  const int face = weight == FontWeight::Bold ? 1 : 0;
  auto it = glyphs_[face].find(codepoint);
  return it == glyphs_[face].end() ? fallback_[face] : it->second;
}

// Adds up the advances with no kerning. A line break is not treated specially: like other
// characters outside the atlas it counts as wide as '?'.
float FontAtlas::measure(std::string_view utf8, float fontSize, FontWeight weight) const {
  float w = 0.0f;
  for (size_t i = 0; i < utf8.size();) w += glyph(nextCodepoint(utf8, i), weight).advance;
  return w * fontSize;
}

// Requires i < text.size(), as the first byte is read unchecked. Each path moves i forward by at
// least one, so a loop until the end of the text finishes. For E2 80 93 the lead byte gives 2, the
// next makes 0x80 and the last 0x2013, with i advanced by 3.
uint32_t FontAtlas::nextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up; one byte is
    // skipped.
    ++i;
    return '?';
  }
  // Also keeps the loop below from reading past the end of the text.
  if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short
    i = text.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, so it is decoded next: E2 41 42 gives
      // '?', then 'A', then 'B'.
      i += static_cast<size_t>(k);
      return '?';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace kelvora
