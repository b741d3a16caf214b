#pragma once
// Collider: the shape an object has for contacts, triggers and overlap queries. The concrete
// shapes are BoxCollider, SphereCollider and CapsuleCollider (one file each).
//
// Rules game code can rely on:
//  - A collider belongs to the RigidBody on its own object and moves with it. Without one it is
//    static, even when it moves with a parent: colliders on child objects never join a parent's
//    body, so put a body's colliders on the body's own object.
//  - The object's world scale applies to the shape (see each shape for how).
//  - A trigger collider reports onTriggerEntered/onTriggerLeft instead of pushing back; what the
//    runner touched is read through `other.object().tag()`.
//  - A collider whose object is deactivated or destroyed, or that is disabled, leaves the
//    world and forgets its contacts: neither side hears a left event for those pairs (see
//    PhysicsWorld for why). Re-enabled inside a volume, it enters it again.
//
// Shape parameters are object-local units; setters take effect at the next physics step.
// How colliders meet Bullet: engine/physics/physics_world.cpp.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class btCollisionShape;
class btCollisionObject;

namespace kelvora {

class PhysicsWorld;
class RigidBody;

// A collider's geometry in world units.
struct WorldShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 centre{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.0f};  // Box: half the size along the box's own axes
  float radius = 0.0f;          // Sphere and Capsule
  float halfSegment = 0.0f;     // Capsule: half the distance between its cap centres, along its y
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, object-local units (scaled with the object).
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& center);

  // The enabled RigidBody on this collider's object, or null (the collider is static).
  RigidBody* attachedBody() const;
  // Taking part in the physics world now (enabled, object active, a world installed).
  bool inWorld() const { return world_ != nullptr; }
  // The shape in world units as the object's transform stands now.
  WorldShape worldShape() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider(const glm::vec3& center, bool trigger);
  // The shape at `scale` (the object's world scale) around the object's origin: kind, sizes and
  // the scaled centre; rotation identity.
  virtual WorldShape localShape(const glm::vec3& scale) const = 0;
  // A parameter changed: rebuild the Bullet shape at the next step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  glm::vec3 center_;
  bool trigger_;

  // --- owned by PhysicsWorld while in the world ---
  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;                  // the body this solid shape belongs to
  std::unique_ptr<btCollisionShape> shape_;    // built at `builtScale_`
  std::unique_ptr<btCollisionObject> bulletObject_;  // own Bullet object: static colliders, triggers
  bool dirty_ = true;                          // shape or role must be rebuilt
  glm::mat4 syncedMatrix_{0.0f};               // object's world matrix last given to Bullet
  glm::vec3 builtScale_{1.0f};
  uint64_t joinOrder_ = 0;                     // when it joined the world: its place in the world's list
};

}  // namespace kelvora
