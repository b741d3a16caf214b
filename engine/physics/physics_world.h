#pragma once
// PhysicsWorld: the Bullet world behind the engine's colliders and rigid bodies, stepped once
// per fixed step of game time (Engine::runFrame calls physicsStep after the components'
// onPhysicsStep, so none run while the time scale is 0).
//
// One step, in order:
//  1. colliders and bodies destroyed since the last step leave at once (their onDisable only
//     comes at the end of the frame);
//  2. changed shapes and bodies are rebuilt;
//  3. Bullet follows the transforms game code moved: kinematic bodies and static colliders go
//     where their objects are, dynamic bodies whose object was moved jump there;
//  4. one Bullet step of exactly dt (no substeps), with gravity and the forces of this step;
//  5. dynamic bodies write their pose back to their objects;
//  6. trigger pairs (gathered from Bullet's contacts inside the step, where the objects stood
//     when they were found: a pair counts while it has a point of overlap and the two shapes'
//     bounds overlap, so a leave never waits on other pairs) are compared with the last step, and
//     the entered/left events are delivered to every live component on both objects, ordered by
//     the creation order of the trigger collider, then the other collider
//     (engine/physics/trigger_pairs.h). Handlers may create, deactivate and destroy objects.
//
// Only objects that moved are followed: every object with a collider or body in the world
// reports its moves (Object::setReportsMoves), and step 3 looks at those alone.
//
// Drawing: the pose of every body before and after each step is handed to its object
// (Object::setStepMotion), and drawing puts a body that still stands where its last step left
// it between the two by the frame's leftover time (Time::stepFraction), so motion drawn at any
// frame rate is smooth. Game code, the step and the dump never see it.
//
// Pairs: two static colliders never meet; a trigger meets anything that is not static too; two
// solid colliders meet only if one of them is dynamic.
// A debris body (RigidBody::Def::debris) meets solid colliders and other debris only, in a
// broadphase set of its own (engine/physics/split_broadphase.h).
//
// A collider that leaves the world (its object deactivated or destroyed, the collider disabled)
// takes its pairs with it silently: no left event goes to either side, and events of the same
// step not yet delivered that name it are dropped. The destroyed side has nobody left to hear
// it, and the surviving side would be handed a collider that is being torn down. Switched on
// again inside a volume, it enters afresh. A body disabled on an object turns its colliders
// static; pairs that no longer meet then end with a left event at the next step.
//
// Contacts of dynamic bodies (and of triggers on them) are found where the step began: Bullet
// tests before it moves them, so a move shows in the events of the next step. Kinematic bodies
// and static colliders are tested where game code put them for this step.
//
// Ownership: PhysicsWorld::install keeps the world on an inactive object "PhysicsWorld" that is
// kept across scenes, so it lives as long as the engine. A world may also be owned by the
// caller (construct one with the engine); it detaches every collider when it goes first.
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/trigger_pairs.h"

namespace kelvora {

class Collider;
class RigidBody;
struct WorldShape;

class PhysicsWorld final : public EngineSystem {
 public:
  // The engine's world, created on the first call (see Ownership above).
  static PhysicsWorld& install(Engine& engine);
  // The world installed on `engine`, or null.
  static PhysicsWorld* of(const Engine& engine) { return engine.service<PhysicsWorld>(); }

  // Adds itself as the engine's physics system and service, and takes in the colliders and
  // bodies that are already live.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World units per second squared; (0, -9.81, 0) unless changed.
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // Colliders in the world whose shape overlaps the sphere (touching counts), triggers only
  // when asked, in creation order. Reads the objects' transforms as they stand now.
  std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius, bool includeTriggers = true) const;
  // The same into `out` (cleared first), for callers that keep the vector.
  void overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                     bool includeTriggers = true) const;

  // Trigger pairs overlapping after the last step, in delivery order.
  const std::vector<TriggerPair>& triggerPairs() const { return pairs_.current(); }
  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

  void beforePhysicsStep(Engine& engine) override;
  void physicsStep(Engine& engine, double dt) override;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Bullet;

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void bodyKindChanged(RigidBody& b);
  void applyBodySettings(RigidBody& b);

  // What the world keeps for an object with colliders or bodies in it; the object's moveData.
  struct Tracked {
    std::vector<RigidBody*> bodies;    // in the world, in joining order (the first owns the solid colliders)
    std::vector<Collider*> colliders;  // in the world, in joining order
    Tracked() {
      bodies.reserve(2);  // kept when the record is reused
      colliders.reserve(4);
    }
  };
  Tracked& track(Object& object);
  // Takes a member off its object's record, and the record off the object once it is empty.
  template <class Member>
  void untrack(Object& object, Member* member);
  static Tracked* trackedOf(const Object& object) { return static_cast<Tracked*>(object.moveData()); }

  RigidBody* bodyOn(const Object& object) const;
  void markObjectDirty(const Object& object);
  void takeOutOfBullet(RigidBody& b);
  void takeOutOfBullet(Collider& c);
  void rebuildBody(RigidBody& b);
  void rebuildStandalone(Collider& c);
  void followTransforms(double dt);
  void writeBackPoses();
  void gatherTriggerPairs();
  void deliver(const TriggerEvent& event);
  void wakeBodiesTouching(const glm::vec3& aabbMin, const glm::vec3& aabbMax);

  Engine& engine_;
  std::unique_ptr<Bullet> bt_;
  std::vector<Collider*> colliders_;  // in the world, in the order they joined
  std::vector<RigidBody*> bodies_;
  TriggerPairs pairs_;
  uint64_t nextJoin_ = 1;
  uint64_t destructionsSeen_ = 0;   // Engine::destructions at the last look for destroyed members
  bool collidersDirty_ = false;     // some collider may need rebuilding
  bool gathered_ = false;           // this step's trigger pairs are in
  std::vector<std::unique_ptr<Tracked>> tracked_;  // every record made; free ones are reused
  std::vector<Tracked*> freeTracked_;
  std::vector<RigidBody*> kinematic_;  // the kinematic bodies, remade when kinematicStale_
  bool kinematicStale_ = true;
  std::vector<Object*> moved_;            // scratch: the engine's moved objects of this step
  std::vector<Collider*> movedColliders_;  // scratch: their standalone colliders, in join order
};

// The engine's world's overlapSphere; empty when no world is installed.
std::vector<Collider*> overlapSphere(const Engine& engine, const glm::vec3& centre, float radius,
                                     bool includeTriggers = true);

}  // namespace kelvora
