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

constexpr float kBakePixels = 48.0f;  // rasterised height; drawing scales from it
constexpr int kAtlasSize = 1024;

const char* const kMissingFont =
    "the font DejaVu Sans was not found; install the package fonts-dejavu-core";

struct Range {
  uint32_t first, count;
};
// ASCII, Latin-1, arrows, stars, hearts, notes, ticks.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2190, 4}, {0x2605, 2}, {0x2665, 1}, {0x266A, 2}, {0x2713, 2}};

}  // namespace

std::string FontAtlas::findFontFile() {
  // A configuration of our own, freed again, so nothing of fontconfig outlives the lookup.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw RenderError(std::string("fontconfig does not start: ") + kMissingFont);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file, family;
  if (match) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) family = reinterpret_cast<char*>(value);
    FcPatternDestroy(match);
  }
  FcConfigDestroy(config);
  // fontconfig answers every query with some font; only DejaVu Sans itself will do.
  if (file.empty() || family != "DejaVu Sans" || !std::filesystem::exists(file)) throw RenderError(kMissingFont);
  return file;
}

FontAtlas::FontAtlas() {
  const std::string file = findFontFile();
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    throw RenderError("the font file " + file + " cannot be read; reinstall the package fonts-dejavu-core");

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float unit = 1.0f / static_cast<float>(ascent - descent);  // font units to font size 1
  ascent_ = static_cast<float>(ascent) * unit;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * unit;

  std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr))  // padding for the mipmaps
    throw RenderError("the font atlas cannot be set up");
  std::vector<stbtt_packedchar> chars;
  size_t total = 0;
  for (const Range& r : kRanges) total += r.count;
  chars.resize(total);
  std::vector<stbtt_pack_range> ranges;
  size_t at = 0;
  for (const Range& r : kRanges) {
    stbtt_pack_range pr{};
    pr.font_size = kBakePixels;
    pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
    pr.num_chars = static_cast<int>(r.count);
    pr.chardata_for_range = chars.data() + at;
    ranges.push_back(pr);
    at += r.count;
  }
  const int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&pack);
  if (!packed) throw RenderError("the glyphs of DejaVu Sans do not fit the font atlas");

  const float toSize = 1.0f / kBakePixels;
  const float texel = 1.0f / static_cast<float>(kAtlasSize);
  at = 0;
  for (const Range& r : kRanges)
    for (uint32_t k = 0; k < r.count; ++k, ++at) {
      const stbtt_packedchar& c = chars[at];
      Glyph g;
      g.uvMin = {c.x0 * texel, c.y0 * texel};
      g.uvMax = {c.x1 * texel, c.y1 * texel};
      g.quadMin = {c.xoff * toSize, -c.yoff2 * toSize};
      g.quadMax = {c.xoff2 * toSize, -c.yoff * toSize};
      g.advance = c.xadvance * toSize;
      glyphs_[r.first + k] = g;
    }
  fallback_ = glyphs_['?'];

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Mipmaps keep small text (a small window) smooth instead of shimmering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);  // a quarter size at most: glyphs stay apart
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? fallback_ : it->second;
}

float FontAtlas::measure(std::string_view utf8, float fontSize) const {
  float w = 0.0f;
  for (size_t i = 0; i < utf8.size();) w += glyph(nextCodepoint(utf8, i)).advance;
  return w * fontSize;
}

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
    ++i;
    return '?';
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short
    i = text.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      i += static_cast<size_t>(k);
      return '?';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace kelvora
