#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace kelvora {

// The world is laid out with +x to the right of a viewer looking along +z (the runner steers
// right towards +x). A right-handed look-at puts +x on the left, so the view is mirrored in x;
// the renderer flips its front-face winding to match.
glm::mat4 Camera::viewMatrix() const {
  const Object& o = object();
  glm::vec3 p = o.position(), forward = o.forward(), up = o.up();
  if (const glm::mat4* shift = o.drawShift()) {
    p = glm::vec3(*shift * glm::vec4(p, 1.0f));
    forward = glm::mat3(*shift) * forward;
    up = glm::mat3(*shift) * up;
  }
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * glm::lookAt(p, p + forward, up);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

}  // namespace kelvora
