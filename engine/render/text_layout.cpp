/*
 * Breaks a string into lines by measuring it with the font atlas. Single-line text has its
 * newlines flattened and goes through shortenToFit; other text is split into paragraphs and filled
 * greedily, word by word.
 */
#include "engine/render/text_layout.h"

namespace kelvora {

namespace {

constexpr float kSlack = 1e-3f;  // measuring rounds; a line exactly as wide as the box fits

}  // namespace

std::string shortenToFit(const FontAtlas& font, std::string_view line, float fontSize, float width,
                         FontWeight weight) {
  if (font.measure(line, fontSize, weight) <= width + kSlack) return std::string(line);
  const float room = width - font.measure(kEllipsis, fontSize, weight);
  if (room < -kSlack) return {};
  // Whole characters while they fit before the ellipsis.
  size_t end = 0;
  float used = 0.0f;
  for (size_t i = 0; i < line.size();) {
    const float advance = font.glyph(FontAtlas::nextCodepoint(line, i), weight).advance * fontSize;
    if (used + advance > room + kSlack) break;
    used += advance;
    // nextCodepoint has already moved i past the character, so end falls on a character boundary
    // and the cut never splits a UTF-8 sequence.
    end = i;
  }
  while (end > 0 && line[end - 1] == ' ') --end;
  return std::string(line.substr(0, end)) + std::string(kEllipsis);
}

std::vector<std::string> layoutTextLines(const FontAtlas& font, std::string_view text, float fontSize, float width,
                                         FontWeight weight, bool singleLine) {
  if (singleLine) {
    std::string flat(text);
    for (char& c : flat)
      if (c == '\n') c = ' ';
    return {shortenToFit(font, flat, fontSize, width, weight)};
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= an empty text still gives one empty line, and "a\n" gives "a" and "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    size_t i = 0;
    // Runs once for an empty paragraph. Two spaces make an empty word between them, so inner
    // double spaces survive, while spaces at the start of a paragraph vanish because nothing is
    // put before the first word.
    while (i <= paragraph.size()) {
      size_t space = paragraph.find(' ', i);
      if (space == std::string_view::npos) space = paragraph.size();
      const std::string_view word = paragraph.substr(i, space - i);
      std::string candidate = line;
      if (!candidate.empty()) candidate += ' ';
      candidate += word;
      if (!line.empty() && font.measure(candidate, fontSize, weight) > width) {
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      i = space + 1;
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace kelvora
