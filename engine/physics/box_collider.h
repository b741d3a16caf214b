#pragma once
// BoxCollider: a box aligned with its object's axes. World size = size × the object's scale.
#include "engine/physics/collider.h"

namespace kelvora {

class BoxCollider : public Collider {
  KELVORA_COMPONENT(BoxCollider)

 public:
  // Size and centre in object-local units; the primitive cube has size 1.
  explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f),
                       bool trigger = false)
      : Collider(center, trigger), size_(size) {}

  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& size);

 protected:
  WorldShape localShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_;
};

}  // namespace kelvora
