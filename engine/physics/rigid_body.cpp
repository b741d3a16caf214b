/*
 * Keeps a body's settings and velocities usable whether or not Bullet currently holds it. While a
 * dynamic body exists in Bullet, its velocity is read from and written to Bullet; otherwise the
 * fields here stand in. Setters store into def_ first, then hand the change to the world unless a
 * rebuild is already due. Enabling joins the world and disabling or destruction leaves it.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace kelvora {

namespace {

constexpr float kMinMass = 1e-3f;  // kg; Bullet reads mass 0 as "static"

}  // namespace

RigidBody::RigidBody(const Def& def) : def_(def) {
  // The floor also keeps the division by mass in addForce finite: a mass of 0 becomes 0.001.
  def_.mass = std::max(def.mass, kMinMass);
  def_.drag = std::max(def.drag, 0.0f);
  def_.angularDrag = std::max(def.angularDrag, 0.0f);
}

RigidBody::~RigidBody() {
  // Covers a body destroyed while still in the world, which would otherwise keep a dangling
  // pointer.
  if (world_) world_->removeBody(*this);
}

void RigidBody::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->addBody(*this);
}

void RigidBody::onDisable() {
  if (world_) world_->removeBody(*this);
}

void RigidBody::setMass(float kg) {
  def_.mass = std::max(kg, kMinMass);
  // A dirty body is skipped because its rebuild is still to come.
  if (body_ && !dirty_) world_->applyBodySettings(*this);
}

void RigidBody::setKinematic(bool kinematic) {
  if (def_.kinematic == kinematic) return;
  // Must run before the flag changes: once kinematic, velocity() reads these fields and no longer
  // asks Bullet.
  if (body_ && !def_.kinematic) {
    velocity_ = toGlm(body_->getLinearVelocity());
    angularVelocity_ = toGlm(body_->getAngularVelocity());
  }
  def_.kinematic = kinematic;
  if (world_) world_->bodyKindChanged(*this);
}

void RigidBody::setUseGravity(bool on) {
  def_.useGravity = on;
  if (body_ && !dirty_) world_->applyBodySettings(*this);
}

void RigidBody::setConstraints(unsigned freeze) {
  def_.constraints = freeze & FreezeAll;
  velocity_ *= linearFactor();
  angularVelocity_ *= angularFactor();
  if (body_ && !dirty_) world_->applyBodySettings(*this);
}

glm::vec3 RigidBody::linearFactor() const {
  const unsigned f = def_.constraints;
  return {f & FreezePositionX ? 0.0f : 1.0f, f & FreezePositionY ? 0.0f : 1.0f, f & FreezePositionZ ? 0.0f : 1.0f};
}

glm::vec3 RigidBody::angularFactor() const {
  const unsigned f = def_.constraints;
  return {f & FreezeRotationX ? 0.0f : 1.0f, f & FreezeRotationY ? 0.0f : 1.0f, f & FreezeRotationZ ? 0.0f : 1.0f};
}

glm::vec3 RigidBody::velocity() const {
  if (body_ && !def_.kinematic) return toGlm(body_->getLinearVelocity());
  return velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
  const glm::vec3 masked = v * linearFactor();
  if (body_ && !def_.kinematic) {
    // Setting a velocity does not wake a sleeping Bullet body, so without activate the change
    // would have no effect until something else woke it.
    body_->setLinearVelocity(toBt(masked));
    body_->activate(true);
  } else {
    velocity_ = masked;
  }
}

glm::vec3 RigidBody::angularVelocity() const {
  if (body_ && !def_.kinematic) return toGlm(body_->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
  const glm::vec3 masked = w * angularFactor();
  if (body_ && !def_.kinematic) {
    body_->setAngularVelocity(toBt(masked));
    body_->activate(true);
  } else {
    angularVelocity_ = masked;
  }
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
  if (def_.kinematic) return;
  const glm::vec3 f = force * linearFactor();
  if (mode == ForceMode::Impulse) {
    if (body_) {
      body_->applyCentralImpulse(toBt(f));
      body_->activate(true);
    } else {
      // With no Bullet body yet, the impulse goes straight into the stored velocity: 6
      // newton-seconds on 2 kg add 3 units per second.
      velocity_ += f / def_.mass;
    }
    return;
  }
  if (body_) {
    body_->applyCentralForce(toBt(f));  // Bullet clears it after the next step
    body_->activate(true);
  } else {
    pendingForce_ += f;
  }
}

void RigidBody::addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (radius <= 0) return;
  const glm::vec3 p = object().position();
  const float distance = glm::length(p - centre);
  if (distance >= radius) return;
  // The lowered centre bends only the direction; the falloff still uses the real distance. With
  // force 100, radius 10 and distance 4, the push is 100 × (1 − 0.4) = 60.
  const glm::vec3 away = p - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // A body exactly on the lowered centre has no direction, so it is pushed straight up instead of
  // dividing by zero.
  const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  addForce(direction * (force * (1.0f - distance / radius)), mode);
}

bool RigidBody::isSleeping() const {
  return body_ && !def_.kinematic && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
  if (body_) body_->activate(true);
}

}  // namespace kelvora
