#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace kelvora {

glm::mat4 Camera::viewMatrix() const {
  const Object& o = object();
  const glm::vec3 p = o.position();
  return glm::lookAt(p, p + o.forward(), o.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

}  // namespace kelvora
