#pragma once
// Camera: a perspective view from its object, looking along the object's forward (+z) with
// the object's up. Every enabled camera on an active object draws, in ascending priority, so
// the highest one ends up on top; a camera that clears colour hides all lower ones (they are
// skipped), one that clears depth only draws over them.
#include "engine/core/color.h"
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace kelvora {

enum class CameraClear { Color, DepthOnly };

class Camera : public Component {
  KELVORA_COMPONENT(Camera)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;     // world units
  float farPlane = 400.0f;
  Color clearColor{0.02f, 0.01f, 0.06f, 1.0f};
  CameraClear clear = CameraClear::Color;
  int priority = 0;
  // World units over which distant geometry fades into the clear colour (0 turns fog off).
  float fogDistance = 220.0f;
  // A sky instead of a flat clear: the clear colour is the horizon's, fading to skyTop straight
  // up and to skyBelow straight down. Only for a camera that clears colour.
  bool gradientSky = false;
  Color skyTop{0.0f, 0.0f, 0.0f, 1.0f};
  Color skyBelow{0.0f, 0.0f, 0.0f, 1.0f};
  // Drawn only inside the UI elements that show it (CameraView), not in the 3D pass.
  bool onlyInViews = false;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
};

}  // namespace kelvora
