#include "engine/core/printable_text.h"

#include <cstdint>

namespace kelvora {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF are not valid).
size_t utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b = byte(i);
  size_t n;
  uint32_t lowest;
  if (b >= 0xc2 && b <= 0xdf) n = 2, lowest = 0x80;
  else if (b >= 0xe0 && b <= 0xef) n = 3, lowest = 0x800;
  else if (b >= 0xf0 && b <= 0xf4) n = 4, lowest = 0x10000;
  else return 0;
  if (i + n > text.size()) return 0;
  uint32_t cp = b & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3f);
  }
  if (cp < lowest || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

void appendHex(std::string& out, uint8_t b) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[b >> 4];
  out += digits[b & 0xf];
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b >= 0x80) {
      const size_t n = utf8Length(text, i);
      if (n == 2 && b == 0xc2 && static_cast<uint8_t>(text[i + 1]) < 0xa0) {
        appendHex(out, b);  // U+0080..U+009F: controls too, some terminals act on them
        appendHex(out, static_cast<uint8_t>(text[i + 1]));
        i += 2;
      } else if (n) {
        out.append(text.substr(i, n));
        i += n;
      } else {
        appendHex(out, b);
        ++i;
      }
      continue;
    }
    if (b == '\n') out += "\\n";
    else if (b == '\r') out += "\\r";
    else if (b == '\t') out += "\\t";
    else if (b < 0x20 || b == 0x7f) appendHex(out, b);
    else out += static_cast<char>(b);
    ++i;
  }
  return out;
}

}  // namespace kelvora
