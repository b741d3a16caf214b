#pragma once
// Image: a coloured shape filling its object's UiRect, optionally only partly ("fill amount").
// The dump shows the fill amount as "fillAmount".
//
// Fill methods and their origins (fillOrigin):
//   Horizontal  0 from the left, 1 from the right
//   Vertical    0 from the bottom, 1 from the top
//   Radial      a sweep about the centre starting at 0 bottom, 1 right, 2 top, 3 left
//               (clockwise unless `clockwise` is false)
// Sprites are built-in shapes, not files: "" (a plain box), "rounded", "circle", "ring",
// "star", "diamond". An unknown name draws a plain box.
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace kelvora {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
  KELVORA_COMPONENT(Image)

 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool clockwise = true;
  std::string sprite;
  // Takes pointer presses like a button (without clicking), so what lies beneath gets none:
  // set it on the backdrop of a modal panel.
  bool blocksPointer = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (a NaN counts as 0).
  void setFillAmount(float amount);

  void dumpState(nlohmann::json& out) const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace kelvora
