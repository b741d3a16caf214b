#pragma once
// Text: text drawn inside its object's UiRect, aligned left, centred or right and centred
// vertically; lines break at '\n' and wrap between words that would pass the right edge.
// The dump shows it as "text".
#include <string>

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

  void dumpState(nlohmann::json& out) const override;
};

}  // namespace kelvora
