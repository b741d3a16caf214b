#pragma once
// Light: the scene's directional light, shining along its object's forward (+z), with the
// ambient light that fills the shadows and a rim light that outlines surfaces turned away from
// the viewer (each material says how strongly, "_Rim"). The first enabled Light on an active object is used;
// with none, a soft light from above and behind the camera.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace kelvora {

class Light : public Component {
  KELVORA_COMPONENT(Light)

 public:
  Color color{1.0f, 0.96f, 0.92f, 1.0f};
  float intensity = 1.0f;
  Color ambient{0.28f, 0.24f, 0.38f, 1.0f};
  Color rim{0.55f, 0.6f, 0.9f, 1.0f};
};

}  // namespace kelvora
