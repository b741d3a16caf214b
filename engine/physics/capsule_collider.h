#pragma once
// CapsuleCollider: a capsule standing along its object's y axis. `height` is the whole length,
// caps included (a height below 2 × radius gives a sphere). The radius grows with the larger of
// the object's x and z scale, the height with its y scale.
#include "engine/physics/collider.h"

namespace kelvora {

class CapsuleCollider : public Collider {
  KELVORA_COMPONENT(CapsuleCollider)

 public:
  // Object-local units.
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, const glm::vec3& center = glm::vec3(0.0f),
                           bool trigger = false)
      : Collider(center, trigger), radius_(radius), height_(height) {}

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);

 protected:
  WorldShape localShape(const glm::vec3& scale) const override;

 private:
  float radius_;
  float height_;
};

}  // namespace kelvora
