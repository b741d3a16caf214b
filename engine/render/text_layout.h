#pragma once
// Text layout: how a Text's string breaks into the lines drawn in its rect, measured with the
// font atlas's metrics (no GL needed). Widths are in the units of the font size.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font_atlas.h"

namespace kelvora {

inline constexpr std::string_view kEllipsis = "\u2026";

// Lines of `text` in a box `width` wide: split at '\n' and wrapped between words (a single
// word wider than the box stays whole). With `singleLine` there is exactly one line: newlines
// count as spaces and a line too wide for the box is shortened with an ellipsis.
std::vector<std::string> layoutTextLines(const FontAtlas& font, std::string_view text, float fontSize, float width,
                                         FontWeight weight = FontWeight::Regular, bool singleLine = false);

// `line` whole when it fits `width`, else its longest start (whole characters, spaces at its
// end dropped) followed by "…"; just "…" when nothing more fits, empty when not even that does.
std::string shortenToFit(const FontAtlas& font, std::string_view line, float fontSize, float width,
                         FontWeight weight = FontWeight::Regular);

}  // namespace kelvora
