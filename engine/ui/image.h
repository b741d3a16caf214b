#pragma once
// Image: a coloured shape filling its object's UiRect, optionally only partly ("fill amount"),
// optionally edged with an outline drawn inside its border. Every edge is smoothed.
// The dump shows the fill amount as "fillAmount".
//
// Fill methods and their origins (fillOrigin):
//   Horizontal  0 from the left, 1 from the right
//   Vertical    0 from the bottom, 1 from the top
//   Radial      a sweep about the centre starting at 0 bottom, 1 right, 2 top, 3 left
//               (clockwise unless `clockwise` is false)
// Sprites are built-in shapes computed when drawn, not files (kSpriteNames): "" a plain box,
// "rounded" a box with rounded corners (cornerRadius), "circle", "ring", and icons drawn in
// the square centred in the rect: "star", "diamond" (a cut gem), "play", "pause", "heart",
// "heart_outline", "lock", "video" (a video camera), "gear", "house", "retry" (a circular
// arrow), "share", "gift", "cross", "silhouette" (head and shoulders), "check", "hand" (a
// pointing hand). An unknown name draws a plain box.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace kelvora {

enum class FillMethod { Horizontal, Vertical, Radial };

// The built-in sprites, in the order the UI shader numbers them.
inline constexpr std::array<std::string_view, 21> kSpriteNames = {
    "",      "rounded", "circle", "ring",  "star",  "diamond", "play",  "pause",      "heart", "heart_outline", "lock",
    "video", "gear",    "house",  "retry", "share", "gift",    "cross", "silhouette", "check", "hand"};
// The place of `name` in kSpriteNames; 0 (the plain box) for an unknown name.
int spriteIndex(std::string_view name);

class Image : public Component {
  KELVORA_COMPONENT(Image)

 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool clockwise = true;
  std::string sprite;
  float cornerRadius = 24.0f;  // reference pixels, "rounded" only; at most half the shorter side
  float outlineWidth = 0.0f;   // reference pixels inside the shape's edge; 0: none
  Color outlineColor{0.03f, 0.02f, 0.1f, 1.0f};
  bool mirrored = false;  // drawn flipped left to right (a "play" triangle pointing back)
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
