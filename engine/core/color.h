#pragma once
// Colour: four floats r, g, b, a, each nominally 0..1 (emission colours may exceed 1).

namespace kelvora {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

}  // namespace kelvora
