#pragma once
// Text: text drawn inside its object's UiRect, aligned left, centred or right and centred
// vertically; lines break at '\n' and wrap between words that would pass the right edge. A
// single-line text never wraps: when it does not fit its rect it ends in "…". Texts over the
// 3D scene take a dark outline (outlineWidth) or a drop shadow (shadowOffset) to stay readable.
// The dump shows it as "text".
#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace kelvora {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
  KELVORA_COMPONENT(Text)

 public:
  std::string text;
  float fontSize = 36.0f;  // reference pixels from the font's ascent to its descent
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlign align = TextAlign::Center;
  bool bold = false;        // DejaVu Sans Bold
  bool singleLine = false;  // one line, shortened with an ellipsis when too wide
  float outlineWidth = 0.0f;  // reference pixels around every glyph; 0: none
  Color outlineColor{0.03f, 0.02f, 0.1f, 1.0f};
  glm::vec2 shadowOffset{0.0f};  // reference pixels, y up; zero: no shadow
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.6f};

  void dumpState(nlohmann::json& out) const override;
};

}  // namespace kelvora
