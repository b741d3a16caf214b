/*
 * Ties a component's enabled state to its membership of the physics world. Setters store their
 * value at once and notify the world only while world_ is set. worldShape combines the derived
 * class's localShape with the object's current transform.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace kelvora {

Collider::Collider(const glm::vec3& center, bool trigger) : center_(center), trigger_(trigger) {}

Collider::~Collider() {
  if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->addCollider(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_) world_->colliderChanged(*this);
}

// Takes the first usable body in component order, looked up afresh on each call.
RigidBody* Collider::attachedBody() const {
  for (auto& c : object().components())
    if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->enabled() && !b->isDestroyed()) return b;
  return nullptr;
}

WorldShape Collider::worldShape() const {
  const Object& o = object();
  WorldShape s = localShape(o.lossyScale());
  const glm::quat r = o.rotation();
  // localShape has already scaled the centre, so only rotation and translation remain.
  s.centre = o.position() + r * s.centre;
  s.rotation = r;
  return s;
}

}  // namespace kelvora
