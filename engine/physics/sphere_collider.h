#pragma once
// SphereCollider: a sphere; its radius grows with the largest axis of the object's scale.
#include "engine/physics/collider.h"

namespace kelvora {

class SphereCollider : public Collider {
  KELVORA_COMPONENT(SphereCollider)

 public:
  // Radius and centre in object-local units; the primitive sphere has radius 0.5.
  explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f), bool trigger = false)
      : Collider(center, trigger), radius_(radius) {}

  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  WorldShape localShape(const glm::vec3& scale) const override;

 private:
  float radius_;
};

}  // namespace kelvora
