#pragma once
// RigidBody: makes its object's colliders move as one body.
//  - Dynamic: simulated; after each physics step its world position and rotation are written
//    back to the object. Game code may still move the transform: the body jumps there at the
//    next step and keeps its velocity.
//  - Kinematic: moved only by game code through the object's transform; the world follows the
//    transform each step and pushes dynamic bodies out of the way. Forces are ignored; a
//    velocity set on it is kept and reported but moves nothing.
// The body's solid colliders are the enabled colliders on its own object (see collider.h);
// with none it still falls but touches nothing.
//
// Units: kilograms, world units, seconds of game time, radians for angular velocity.
// Settings take effect at once where Bullet allows, otherwise at the next physics step.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace kelvora {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,    // newtons, acting through the next physics step only (Δv = F/m × 0.02 s)
  Impulse,  // newton-seconds, changing the velocity at once (Δv = J/m)
};

class RigidBody : public Component {
  KELVORA_COMPONENT(RigidBody)

 public:
  // Axes that the simulation may not change; they combine with |.
  enum Freeze : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };

  struct Def {
    float mass = 1.0f;           // kg; at least 0.001
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.0f;           // 1/s: each step the velocity is divided by (1 + drag × dt)
    float angularDrag = 0.05f;   // 1/s, the same for the angular velocity
    unsigned constraints = FreezeNone;
    // Debris: its solid colliders meet solid colliders and other debris only, never a trigger
    // (no trigger hears it, it hears none), looked up apart from everything else so that much
    // fast debris costs the rest of the world little. Read when the body joins the world.
    bool debris = false;
  };

  RigidBody() : RigidBody(Def{}) {}
  explicit RigidBody(const Def& def);
  ~RigidBody() override;

  float mass() const { return def_.mass; }
  void setMass(float kg);
  bool isKinematic() const { return def_.kinematic; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return def_.useGravity; }
  void setUseGravity(bool on);
  float drag() const { return def_.drag; }
  void setDrag(float perSecond) { def_.drag = perSecond < 0 ? 0 : perSecond; }
  float angularDrag() const { return def_.angularDrag; }
  void setAngularDrag(float perSecond) { def_.angularDrag = perSecond < 0 ? 0 : perSecond; }
  unsigned constraints() const { return def_.constraints; }
  // Kinematic bodies are never debris.
  bool isDebris() const { return def_.debris && !def_.kinematic; }
  void setConstraints(unsigned freeze);

  // World units per second, world axes. Components along frozen position axes are dropped.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  // Radians per second about the world axes. Components about frozen axes are dropped.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);

  // Pushes through the centre of mass (the object's origin). Ignored on kinematic bodies.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `centre` with `force` × (1 − distance / radius), the distance
  // taken from `centre` to the body's position; nothing at or beyond `radius` (or radius ≤ 0).
  // The push points away from a centre lowered by `upwardsModifier` units, so a positive
  // modifier throws bodies upwards.
  void addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // At rest and skipped by the simulation until something wakes it (a force, a new velocity,
  // a teleport, a collider nearby removed).
  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 linearFactor() const;
  glm::vec3 angularFactor() const;

  Def def_;
  glm::vec3 velocity_{0.0f};         // kept while not in Bullet, and for kinematic bodies
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f};     // newtons for the next step, while not in Bullet yet

  // --- owned by PhysicsWorld while in the world ---
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> emptyShape_;     // used when the body has no solid collider
  std::vector<Collider*> children_;   // solid colliders, compound child index order
  glm::vec3 shapeOffset_{0.0f};       // world units, object frame: the lone collider's scaled centre
  bool dirty_ = true;                 // the Bullet body must be (re)built
  glm::vec3 writtenPosition_{0.0f};   // the pose last written to the object (dynamic)
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 builtScale_{1.0f};
  bool moved_ = false;                // its object moved since the last step (set from the engine's list)
  bool triggersHere_ = false;         // standalone colliders (triggers) on its object follow it
  StepMotion motion_;                 // before and after the last step, for drawing (Object::setStepMotion)
};

}  // namespace kelvora
