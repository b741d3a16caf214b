#include "engine/physics/physics_world.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_overlap.h"
#include "engine/physics/split_broadphase.h"

namespace kelvora {

namespace {

// Broadphase groups, one bit per role; masks say which roles meet (see the header's "Pairs").
enum Role : int {
  DynamicSolid = 1 << 0,
  DynamicTrigger = 1 << 1,
  KinematicSolid = 1 << 2,
  KinematicTrigger = 1 << 3,
  StaticSolid = 1 << 4,
  StaticTrigger = 1 << 5,
  Debris = 1 << 6,  // a debris body's solid shape: in the broadphase's debris set (split_broadphase.h)
};
constexpr int kStatic = StaticSolid | StaticTrigger;
constexpr int kTrigger = DynamicTrigger | KinematicTrigger | StaticTrigger;
constexpr int kSolid = DynamicSolid | KinematicSolid | StaticSolid;

constexpr bool meets(int a, int b) {
  if ((a & Debris) || (b & Debris)) return ((a | b) & kTrigger) == 0;
  if ((a & kStatic) && (b & kStatic)) return false;
  if ((a & kTrigger) || (b & kTrigger)) return true;
  return a == DynamicSolid || b == DynamicSolid;
}

constexpr int maskOf(int role) {
  int mask = 0;
  for (int other = 1; other <= Debris; other <<= 1)
    if (meets(role, other)) mask |= other;
  return mask;
}

int roleOf(const RigidBody* body, bool trigger) {
  if (!body) return trigger ? StaticTrigger : StaticSolid;
  if (body->isKinematic()) return trigger ? KinematicTrigger : KinematicSolid;
  if (body->isDebris() && !trigger) return Debris;
  return trigger ? DynamicTrigger : DynamicSolid;
}

// The world bounds of the shape a contact point names (a compound's child by its index), where
// the object stands now.
void shapeBounds(const btCollisionObject& obj, int childIndex, btVector3& lo, btVector3& hi) {
  const btCollisionShape* shape = obj.getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex >= 0 && childIndex < compound->getNumChildShapes()) {
      compound->getChildShape(childIndex)->getAabb(obj.getWorldTransform() * compound->getChildTransform(childIndex),
                                                   lo, hi);
      return;
    }
  }
  shape->getAabb(obj.getWorldTransform(), lo, hi);
}

bool boundsOverlap(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
  return aLo.x() < bHi.x() && bLo.x() < aHi.x() && aLo.y() < bHi.y() && bLo.y() < aHi.y() && aLo.z() < bHi.z() &&
         bLo.z() < aHi.z();
}

// What a Bullet object's user pointer holds.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

std::unique_ptr<btCollisionShape> makeShape(const WorldShape& s) {
  constexpr float kSmallest = 1e-3f;  // world units; Bullet needs a positive size
  switch (s.kind) {
    case WorldShape::Kind::Box: {
      const glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kSmallest));
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case WorldShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kSmallest));
    case WorldShape::Kind::Capsule:
      return std::make_unique<btCapsuleShape>(std::max(s.radius, kSmallest), 2.0f * s.halfSegment);
  }
  return nullptr;
}

// A body's Bullet pose: its object's pose moved by the offset of its shape (see rebuildBody).
btTransform bodyPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& offset) {
  return btTransform(toBt(rotation), toBt(position + rotation * offset));
}

// Component hook-free holder that ties an installed world to the engine's lifetime.
class PhysicsWorldHolder : public Component {
  KELVORA_COMPONENT(PhysicsWorldHolder)

 public:
  std::unique_ptr<PhysicsWorld> world;
};

// The constraint solver with its scratch pools made up front, so that a step with more bodies
// or contacts than any before does not grow them (Bullet keeps what it grew, but growing
// allocates in the middle of a frame).
class PresizedSolver : public btSequentialImpulseConstraintSolver {
 public:
  PresizedSolver() {
    constexpr int kBodies = 512;     // bodies in the awake islands of one step
    constexpr int kContacts = 2048;  // contact points of one step
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
  }
};

// The objects of a world that are not static colliders asleep for good, in the order of the
// world's object array (remade after any object joins or leaves). Static colliders are put to
// sleep as they join (PhysicsWorld::rebuildStandalone) and nothing wakes them; Bullet would still
// visit each of them in several passes of every step only to find that, or to mark it again
// exactly as the step before did. Leaving the list, they get those marks once.
struct MovingObjects {
  std::vector<btCollisionObject*> list;
  bool stale = true;

  const std::vector<btCollisionObject*>& of(btCollisionObjectArray& all) {
    if (!stale) return list;
    list.clear();
    for (int i = 0; i < all.size(); ++i) {
      btCollisionObject* o = all[i];
      if (o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING) {
        o->setHitFraction(1);
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        continue;
      }
      list.push_back(o);
    }
    stale = false;
    return list;
  }
};

// Bullet's island marking over the moving objects alone: the same numbering (dynamic objects in
// array order), unions and marks as Bullet's own passes over every object.
class MovingIslands final : public btSimulationIslandManager {
 public:
  explicit MovingIslands(MovingObjects& moving) : moving_(moving) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* o : moving_.of(world->getCollisionObjectArray())) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setHitFraction(1);
      o->setCompanionId(-1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* world) override {
    btUnionFind& unions = getUnionFind();
    int index = 0;
    for (btCollisionObject* o : moving_.of(world->getCollisionObjectArray())) {
      if (o->isStaticOrKinematicObject()) {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        continue;
      }
      unions.getElement(index).m_sz = o->getWorldArrayIndex();
      o->setIslandTag(unions.find(index));
      o->setCompanionId(-1);
      ++index;
    }
  }

 private:
  MovingObjects& moving_;
};

// Bullet's world with two passes of its step cut to what they do for this engine's bodies, the
// results bit for bit the same:
//  - no body sweeps continuously (none is given a motion threshold), so making predictive
//    contacts only resets each body's hit fraction; the same prediction is made again later;
//  - no body has damping (drag is applied by followTransforms), so damping multiplies each
//    velocity by exactly 1 and is left out.
// A body that does have either goes the full way.
// Passes that would visit every object visit the moving ones (MovingObjects) alone: the bounds
// update and the island marking.
class TrimmedWorld : public btDiscreteDynamicsWorld {
 public:
  TrimmedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(moving_) {
    // Bullet's own manager stays unused (and is freed by Bullet's destructor).
    bulletIslands_ = m_islandManager;
    m_islandManager = &islands_;
    moving_.list.reserve(256);
  }
  ~TrimmedWorld() override { m_islandManager = bulletIslands_; }

  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    moving_.stale = true;
  }
  void removeCollisionObject(btCollisionObject* o) override {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    moving_.stale = true;
  }
  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    moving_.stale = true;
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    moving_.stale = true;
  }
  void removeRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    moving_.stale = true;
  }

  // Contacts of both broadphase sets: the main set's pairs first, as Bullet orders them, then
  // the debris set's; then `afterContacts`, while every object still stands where its contacts
  // were found.
  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    btOverlappingPairCache& debris = split().debrisPairs();
    if (debris.getNumOverlappingPairs() > 0)
      getDispatcher()->dispatchAllCollisionPairs(&debris, getDispatchInfo(), getDispatcher());
    if (afterContacts) afterContacts();
  }

  std::function<void()> afterContacts;

  // No body here has a motion state (poses are written back by PhysicsWorld::writeBackPoses).
  void synchronizeMotionStates() override {}

  void updateAabbs() override {
    if (m_forceUpdateAllAabbs) {
      btDiscreteDynamicsWorld::updateAabbs();
      return;
    }
    for (btCollisionObject* o : moving_.of(m_collisionObjects))
      if (o->isActive()) updateSingleAabb(o);
  }

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

  // Bullet's integration of the awake dynamic bodies. A body sweeping continuously, or
  // speculative restitution, takes Bullet's own pass.
  void integrateTransforms(btScalar timeStep) override {
    bool plain = !m_applySpeculativeContactRestitution;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && plain; ++i)
      plain = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() == 0;
    if (!plain) {
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    btTransform next;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1);
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      body->predictIntegratedTransform(timeStep, next);
      body->proceedToTransform(next);
    }
  }

  // Kinematic bodies derive their velocity from their move; Bullet's pass looks at every
  // collision object for them.
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
    }
  }

  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
  }

  // Islands as Bullet makes them, with the debris set's pairs joining the bodies they link as the
  // main set's do; without debris pairs Bullet's own pass.
  void calculateSimulationIslands() override {
    btOverlappingPairCache& debris = split().debrisPairs();
    if (debris.getNumOverlappingPairs() == 0) {
      btDiscreteDynamicsWorld::calculateSimulationIslands();
      return;
    }
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    islands.updateActivationState(this, getDispatcher());
    btUnionFind& unions = islands.getUnionFind();
    const btBroadphasePair* pairs = debris.getOverlappingPairArrayPtr();
    for (int i = 0; i < debris.getNumOverlappingPairs(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    auto joins = [](const btCollisionObject* a, const btCollisionObject* b) {
      return a && b && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject();
    };
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
      const btPersistentManifold* m = m_predictiveManifolds[i];
      if (joins(m->getBody0(), m->getBody1())) unions.unite(m->getBody0()->getIslandTag(), m->getBody1()->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
      const btTypedConstraint* c = m_constraints[i];
      if (c->isEnabled() && joins(&c->getRigidBodyA(), &c->getRigidBodyB()))
        unions.unite(c->getRigidBodyA().getIslandTag(), c->getRigidBodyB().getIslandTag());
    }
    islands.storeIslandActivationState(this);
  }

 private:
  SplitBroadphase& split() { return *static_cast<SplitBroadphase*>(getBroadphase()); }

  MovingObjects moving_;
  MovingIslands islands_;
  btSimulationIslandManager* bulletIslands_ = nullptr;
};

// Contact manifolds and collision algorithms come from pools made (and written through) up
// front; Bullet's default of 4096 each takes about 4 MB. A level needs a few dozen at most (37
// with 68 flying pieces); past its pool Bullet takes them from the heap, with the same result.
constexpr int kContactPoolSize = 1024;

btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
  return info;
}

}  // namespace

struct PhysicsWorld::Bullet {
  std::unique_ptr<btDefaultCollisionConfiguration> config =
      std::make_unique<btDefaultCollisionConfiguration>(collisionPools());
  std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  std::unique_ptr<SplitBroadphase> broadphase = std::make_unique<SplitBroadphase>(Debris, kSolid);
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver = std::make_unique<PresizedSolver>();
  std::unique_ptr<TrimmedWorld> world =
      std::make_unique<TrimmedWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
};

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  if (PhysicsWorld* existing = of(engine)) return *existing;
  Object& o = engine.createObject("PhysicsWorld");
  o.setActive(false);  // no hooks, no dump entry; it only owns the world
  o.keepAcrossScenes();
  auto& holder = o.add<PhysicsWorldHolder>();
  holder.world = std::make_unique<PhysicsWorld>(engine);
  return *holder.world;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), bt_((installBulletMemory(), std::make_unique<Bullet>())) {
  bt_->world->setGravity(btVector3(0, -9.81f, 0));
  // Sleeping and static objects keep their bounds; moved ones are updated one by one.
  bt_->world->setForceUpdateAllAabbs(false);
  bt_->world->afterContacts = [this] { gatherTriggerPairs(); };
  colliders_.reserve(256);
  bodies_.reserve(64);
  moved_.reserve(256);
  movedColliders_.reserve(64);
  kinematic_.reserve(16);
  tracked_.reserve(256);
  freeTracked_.reserve(256);
  engine.addSystem(this);
  engine.provide<PhysicsWorld>(this);
  engine.forEachObject([this](Object& o) {
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* body = dynamic_cast<RigidBody*>(c.get())) addBody(*body);
      if (auto* collider = dynamic_cast<Collider*>(c.get())) addCollider(*collider);
    }
  });
}

PhysicsWorld::~PhysicsWorld() {
  while (!colliders_.empty()) removeCollider(*colliders_.back());
  while (!bodies_.empty()) removeBody(*bodies_.back());
  engine_.removeSystem(this);
  if (of(engine_) == this) engine_.provide<PhysicsWorld>(nullptr);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(bt_->world->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) { bt_->world->setGravity(toBt(g)); }

// --- membership ---

PhysicsWorld::Tracked& PhysicsWorld::track(Object& object) {
  if (Tracked* t = trackedOf(object)) return *t;
  Tracked* t;
  if (!freeTracked_.empty()) {
    t = freeTracked_.back();
    freeTracked_.pop_back();
  } else {
    t = tracked_.emplace_back(std::make_unique<Tracked>()).get();
  }
  object.setMoveData(t);
  object.setReportsMoves(true);
  return *t;
}

template <class Member>
void PhysicsWorld::untrack(Object& object, Member* member) {
  Tracked* t = trackedOf(object);
  if (!t) return;
  if constexpr (std::is_same_v<Member, RigidBody>)
    std::erase(t->bodies, member);
  else
    std::erase(t->colliders, member);
  if (!t->bodies.empty() || !t->colliders.empty()) return;
  object.setMoveData(nullptr);
  object.setReportsMoves(false);
  freeTracked_.push_back(t);
}

RigidBody* PhysicsWorld::bodyOn(const Object& object) const {
  const Tracked* t = trackedOf(object);
  return t && !t->bodies.empty() ? t->bodies.front() : nullptr;
}

void PhysicsWorld::markObjectDirty(const Object& object) {
  const Tracked* t = trackedOf(object);
  if (!t) return;
  for (Collider* c : t->colliders) c->dirty_ = collidersDirty_ = true;
  if (!t->bodies.empty()) t->bodies.front()->dirty_ = true;
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_ == this) return;
  c.world_ = this;
  c.dirty_ = collidersDirty_ = true;
  c.joinOrder_ = nextJoin_++;
  colliders_.push_back(&c);
  track(c.object()).colliders.push_back(&c);
  if (RigidBody* b = bodyOn(c.object())) {
    if (c.isTrigger())
      b->triggersHere_ = true;
    else
      b->dirty_ = true;
  }
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.world_ != this) return;
  pairs_.forget(c);
  if (RigidBody* b = c.body_) {
    // Bullet must let go of the compound before this shape goes.
    takeOutOfBullet(*b);
    std::erase(b->children_, &c);
    b->dirty_ = true;
    c.body_ = nullptr;
  }
  takeOutOfBullet(c);
  c.bulletObject_.reset();
  c.shape_.reset();
  std::erase(colliders_, &c);
  untrack(c.object(), &c);
  c.world_ = nullptr;
  c.dirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
  c.dirty_ = collidersDirty_ = true;
  if (c.body_) c.body_->dirty_ = true;
  if (RigidBody* b = bodyOn(c.object())) b->dirty_ = true;
}

void PhysicsWorld::addBody(RigidBody& b) {
  if (b.world_ == this) return;
  b.world_ = this;
  bodies_.push_back(&b);
  track(b.object()).bodies.push_back(&b);
  kinematicStale_ = true;
  markObjectDirty(b.object());
}

void PhysicsWorld::removeBody(RigidBody& b) {
  if (b.world_ != this) return;
  if (b.body_) {
    if (!b.isKinematic()) {
      b.velocity_ = toGlm(b.body_->getLinearVelocity());
      b.angularVelocity_ = toGlm(b.body_->getAngularVelocity());
    }
    takeOutOfBullet(b);
  }
  b.object().setStepMotion(nullptr);
  b.body_.reset();
  b.compound_.reset();
  b.emptyShape_.reset();
  for (Collider* c : b.children_) c->body_ = nullptr;
  b.children_.clear();
  std::erase(bodies_, &b);
  untrack(b.object(), &b);
  kinematicStale_ = true;
  b.world_ = nullptr;
  b.dirty_ = true;
  markObjectDirty(b.object());  // its colliders turn static
}

void PhysicsWorld::bodyKindChanged(RigidBody& b) {
  kinematicStale_ = true;
  markObjectDirty(b.object());
}

void PhysicsWorld::takeOutOfBullet(RigidBody& b) {
  if (!b.body_ || !b.body_->getBroadphaseHandle()) return;
  const btBroadphaseProxy* proxy = b.body_->getBroadphaseHandle();
  const glm::vec3 lo = toGlm(proxy->m_aabbMin), hi = toGlm(proxy->m_aabbMax);
  bt_->world->removeRigidBody(b.body_.get());
  wakeBodiesTouching(lo, hi);
}

void PhysicsWorld::takeOutOfBullet(Collider& c) {
  if (!c.bulletObject_ || !c.bulletObject_->getBroadphaseHandle()) return;
  const btBroadphaseProxy* proxy = c.bulletObject_->getBroadphaseHandle();
  const glm::vec3 lo = toGlm(proxy->m_aabbMin), hi = toGlm(proxy->m_aabbMax);
  bt_->world->removeCollisionObject(c.bulletObject_.get());
  wakeBodiesTouching(lo, hi);
}

void PhysicsWorld::wakeBodiesTouching(const glm::vec3& lo, const glm::vec3& hi) {
  constexpr float kReach = 0.05f;  // world units: bodies resting on a surface touch its bounds
  for (RigidBody* b : bodies_) {
    if (!b->body_ || b->isKinematic() || b->body_->isActive()) continue;
    const btBroadphaseProxy* proxy = b->body_->getBroadphaseHandle();
    if (!proxy) continue;
    const glm::vec3 blo = toGlm(proxy->m_aabbMin), bhi = toGlm(proxy->m_aabbMax);
    if (glm::all(glm::lessThanEqual(blo, hi + kReach)) && glm::all(glm::lessThanEqual(lo - kReach, bhi)))
      b->body_->activate(true);
  }
}

// --- building Bullet objects ---

void PhysicsWorld::applyBodySettings(RigidBody& b) {
  btRigidBody& rb = *b.body_;
  if (b.isKinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (!b.children_.empty())
      rb.getCollisionShape()->calculateLocalInertia(b.mass(), inertia);
    else
      inertia = btVector3(1, 1, 1) * (b.mass() / 6.0f);  // a unit cube's
    rb.setMassProps(b.mass(), inertia);
  }
  rb.updateInertiaTensor();
  // No gyroscopic terms: they would turn a body about an axis its constraints freeze.
  rb.setFlags(b.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(b.useGravity() ? bt_->world->getGravity() : btVector3(0, 0, 0));
  rb.setLinearFactor(toBt(b.linearFactor()));
  rb.setAngularFactor(toBt(b.angularFactor()));
  rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
  rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

void PhysicsWorld::rebuildBody(RigidBody& b) {
  takeOutOfBullet(b);
  const Object& o = b.object();
  for (Collider* c : b.children_) c->body_ = nullptr;
  b.children_.clear();
  // A second body on the same object gets no colliders; the first one owns them.
  if (bodyOn(o) == &b)
    for (Collider* c : trackedOf(o)->colliders)
      if (!c->isTrigger()) b.children_.push_back(c);
  std::sort(b.children_.begin(), b.children_.end(), [](Collider* x, Collider* y) { return x->id() < y->id(); });

  // One collider (the usual case) is the body's shape itself, its centre offset carried by the
  // body's pose; Bullet's compound shapes allocate in every step they touch something.
  // Several colliders make a compound.
  const glm::vec3 scale = o.lossyScale();
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;
  b.shapeOffset_ = glm::vec3(0.0f);
  if (b.children_.size() > 1) compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children_.size()));
  for (Collider* c : b.children_) {
    takeOutOfBullet(*c);
    c->bulletObject_.reset();
    const WorldShape local = c->localShape(scale);
    c->shape_ = makeShape(local);
    c->builtScale_ = scale;
    c->body_ = &b;
    c->dirty_ = false;
    if (compound)
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(local.centre)), c->shape_.get());
    else
      b.shapeOffset_ = local.centre;
    shape = c->shape_.get();
  }
  if (compound) shape = compound.get();
  if (!shape) {
    if (!b.emptyShape_) b.emptyShape_ = std::make_unique<btEmptyShape>();
    shape = b.emptyShape_.get();
  }

  if (!b.body_) {
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, shape);
    info.m_linearDamping = 0;  // drag is applied by followTransforms
    info.m_angularDamping = 0;
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kBodyObject);
    if (!b.isKinematic()) {
      b.body_->setLinearVelocity(toBt(b.velocity_));
      b.body_->setAngularVelocity(toBt(b.angularVelocity_));
    }
  } else {
    b.body_->setCollisionShape(shape);
  }
  b.compound_ = std::move(compound);  // the old compound is no longer referenced

  btRigidBody& rb = *b.body_;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.forceActivationState(b.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  rb.setDeactivationTime(0);
  const btTransform pose = bodyPose(o.position(), o.rotation(), b.shapeOffset_);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  applyBodySettings(b);
  if (!b.isKinematic() && b.pendingForce_ != glm::vec3(0.0f)) {
    rb.applyCentralForce(toBt(b.pendingForce_));
  }
  b.pendingForce_ = glm::vec3(0.0f);

  const int role = roleOf(&b, false);
  bt_->world->addRigidBody(&rb, b.children_.empty() ? 0 : role, b.children_.empty() ? 0 : maskOf(role));
  b.writtenPosition_ = o.position();
  b.writtenRotation_ = o.rotation();
  b.builtScale_ = scale;
  b.dirty_ = false;
  // Triggers on the object follow the body and take its kind.
  b.triggersHere_ = false;
  for (Collider* c : trackedOf(o)->colliders)
    if (c->isTrigger()) c->dirty_ = b.triggersHere_ = collidersDirty_ = true;
}

void PhysicsWorld::rebuildStandalone(Collider& c) {
  takeOutOfBullet(c);
  const Object& o = c.object();
  RigidBody* owner = bodyOn(o);
  const glm::vec3 scale = o.lossyScale();
  const WorldShape shape = c.worldShape();
  c.shape_ = makeShape(shape);
  c.builtScale_ = scale;
  if (!c.bulletObject_) {
    c.bulletObject_ = std::make_unique<btCollisionObject>();
    c.bulletObject_->setUserPointer(&c);
    c.bulletObject_->setUserIndex(kColliderObject);
  }
  btCollisionObject& obj = *c.bulletObject_;
  obj.setCollisionShape(c.shape_.get());
  int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj.setCollisionFlags(flags);
  obj.setWorldTransform(btTransform(toBt(shape.rotation), toBt(shape.centre)));
  obj.setInterpolationWorldTransform(obj.getWorldTransform());
  const int role = roleOf(owner, c.isTrigger());
  bt_->world->addCollisionObject(&obj, role, maskOf(role));
  // Static ones sleep so Bullet leaves their bounds alone; followers must stay awake to be tested.
  obj.forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.syncedMatrix_ = o.worldMatrix();
  c.dirty_ = false;
}

// --- the step ---

void PhysicsWorld::followTransforms(double dt) {
  // What moved since the last step, and which of its colliders and bodies that touches.
  engine_.takeMovedObjects(moved_);
  movedColliders_.clear();
  for (Object* o : moved_) {
    (void)o->position();  // read, so that its next move lists it again
    const Tracked* t = trackedOf(*o);
    if (!t) continue;
    for (Collider* c : t->colliders)
      if (!c->body_) movedColliders_.push_back(c);
    for (RigidBody* b : t->bodies) b->moved_ = true;
  }
  // In the order they joined, as Bullet saw them before (its trees depend on the order).
  std::sort(movedColliders_.begin(), movedColliders_.end(),
            [](const Collider* a, const Collider* b) { return a->joinOrder_ < b->joinOrder_; });
  for (Collider* c : movedColliders_) {
    if (c->world_ != this || c->body_) continue;  // left, or joined a body, while this loop ran (a rebuild)
    const glm::mat4& m = c->object().worldMatrix();
    if (m == c->syncedMatrix_) continue;
    if (c->object().lossyScale() != c->builtScale_) {
      rebuildStandalone(*c);
      continue;
    }
    btCollisionObject& obj = *c->bulletObject_;
    const btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    const glm::vec3 lo = toGlm(proxy->m_aabbMin), hi = toGlm(proxy->m_aabbMax);
    const WorldShape shape = c->worldShape();
    obj.setWorldTransform(btTransform(toBt(shape.rotation), toBt(shape.centre)));
    bt_->world->updateSingleAabb(&obj);
    c->syncedMatrix_ = m;
    if (obj.isStaticObject()) wakeBodiesTouching(lo, hi);
  }

  const float step = static_cast<float>(dt);
  for (RigidBody* b : bodies_) {
    const bool moved = std::exchange(b->moved_, false);
    const Object& o = b->object();
    if (moved && o.lossyScale() != b->builtScale_) rebuildBody(*b);
    btRigidBody& rb = *b->body_;
    if (b->isKinematic()) {
      // Bullet derives its velocity from the move; one that stood still keeps its transform.
      if (moved) rb.setWorldTransform(bodyPose(o.position(), o.rotation(), b->shapeOffset_));
      continue;
    }
    const glm::vec3 p = o.position();
    const glm::quat r = o.rotation();
    if (moved && (p != b->writtenPosition_ || r != b->writtenRotation_)) {
      const btTransform pose = bodyPose(p, r, b->shapeOffset_);
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      rb.activate(true);
    }
    b->motion_.fromPosition = p;  // a dynamic body's pose before the step, for drawing
    b->motion_.fromRotation = r;
    if (rb.isActive()) {
      if (b->drag() > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + b->drag() * step));
      if (b->angularDrag() > 0) rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b->angularDrag() * step));
    }
  }
}

void PhysicsWorld::writeBackPoses() {
  for (RigidBody* b : bodies_) {
    if (b->isKinematic()) continue;
    const btTransform& t = b->body_->getWorldTransform();
    Object& o = b->object();
    const glm::quat r = toGlm(t.getRotation());
    // The step's own move is news to the next step only for the triggers it carries (and for
    // whatever hangs below it, which reports on its own).
    o.setReportsMoves(b->triggersHere_);
    o.setPose(toGlm(t.getOrigin()) - r * b->shapeOffset_, r);
    // Read back, so a parent's rounding does not look like game code moving it.
    b->writtenPosition_ = o.position();
    b->writtenRotation_ = o.rotation();
    o.setReportsMoves(true);
    // Drawing blends from the pose before the step to this one (Object::setStepMotion).
    b->motion_.toPosition = b->writtenPosition_;
    b->motion_.toRotation = b->writtenRotation_;
    o.setStepMotion(&b->motion_);
  }
}

void PhysicsWorld::gatherTriggerPairs() {
  // On a compound, a contact point names the child it touched.
  auto colliderOf = [](const btCollisionObject* obj, int childIndex) -> Collider* {
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    const auto& children = static_cast<const RigidBody*>(obj->getUserPointer())->children_;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size()) return children[childIndex];
    return children.size() == 1 ? children[0] : nullptr;
  };
  gathered_ = true;
  pairs_.begin();
  btCollisionDispatcher& dispatcher = *bt_->dispatcher;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
    // Bullet keeps points up to a small distance apart; only a real overlap counts. A point
    // the narrow phase no longer finds is only carried along with the two objects, and one
    // measured along its old normal may stay negative after the shapes have parted (a runner
    // leaving a volume through its far face): so the shapes' bounds must overlap too, or a
    // leave would wait for Bullet's pair clean-up, which comes when it comes.
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() >= 0) continue;
      btVector3 aLo, aHi, bLo, bHi;
      shapeBounds(*a, pt.m_index0, aLo, aHi);
      shapeBounds(*b, pt.m_index1, bLo, bHi);
      if (!boundsOverlap(aLo, aHi, bLo, bHi)) continue;
      Collider* ca = colliderOf(a, pt.m_index0);
      Collider* cb = colliderOf(b, pt.m_index1);
      if (ca && cb && ca != cb && !ca->isDestroyed() && !cb->isDestroyed()) pairs_.add(*ca, *cb);
      break;
    }
  }
}

void PhysicsWorld::deliver(const TriggerEvent& e) {
  auto stillMeet = [&e] {
    return e.trigger->inWorld() && e.other->inWorld() && !e.trigger->isDestroyed() && !e.other->isDestroyed();
  };
  auto tell = [&](Object& object, Collider& other) {
    // By index: a handler may add components to this object (they hear from the next event).
    const size_t n = object.components().size();
    for (size_t i = 0; i < n && stillMeet(); ++i) engine_.sendTrigger(*object.components()[i], other, e.entered);
  };
  tell(e.trigger->object(), *e.other);
  tell(e.other->object(), *e.trigger);
}

void PhysicsWorld::beforePhysicsStep(Engine&) {
  // Kinematic bodies move in the components' step (ahead of this world's): their pose before
  // it, for drawing. Dynamic bodies' is taken as the step begins (followTransforms).
  if (kinematicStale_) {
    kinematic_.clear();
    for (RigidBody* b : bodies_)
      if (b->isKinematic()) kinematic_.push_back(b);
    kinematicStale_ = false;
  }
  for (RigidBody* b : kinematic_) {
    const Object& o = b->object();
    b->motion_.fromPosition = o.position();
    b->motion_.fromRotation = o.rotation();
  }
}

void PhysicsWorld::physicsStep(Engine&, double dt) {
  // 1. Destroyed since the last step: out now, so nothing meets them in this step. (Only looked
  // for when the engine destroyed anything since the last look.)
  if (engine_.destructions() != destructionsSeen_) {
    destructionsSeen_ = engine_.destructions();
    for (size_t i = colliders_.size(); i-- > 0;)
      if (colliders_[i]->isDestroyed()) removeCollider(*colliders_[i]);
    for (size_t i = bodies_.size(); i-- > 0;)
      if (bodies_[i]->isDestroyed()) removeBody(*bodies_[i]);
  }

  // 2. Rebuild what changed: bodies first, as they take in their solid colliders.
  for (RigidBody* b : bodies_)
    if (b->dirty_) rebuildBody(*b);
  if (std::exchange(collidersDirty_, false))
    for (Collider* c : colliders_)
      if (c->dirty_ && !c->body_) rebuildStandalone(*c);

  // 3-5, and the trigger pairs gathered inside the step (Bullet's contacts are fresh there and
  // every object stands where they were found; a step of no time finds none, and they are
  // gathered after it).
  followTransforms(dt);
  gathered_ = false;
  bt_->world->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  if (!gathered_) gatherTriggerPairs();
  writeBackPoses();

  // 6. Triggers. The event list stays put while handlers run; it is only rebuilt next step.
  const std::vector<TriggerEvent>& events = pairs_.finish();
  for (const TriggerEvent& e : events) deliver(e);

  // Kinematic bodies' pose after the step, handlers' moves included, for drawing.
  for (RigidBody* b : kinematic_) {
    if (b->world_ != this || b->isDestroyed()) continue;
    Object& o = b->object();
    b->motion_.toPosition = o.position();
    b->motion_.toRotation = o.rotation();
    o.setStepMotion(&b->motion_);
  }
}

// --- queries ---

void PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                                 bool includeTriggers) const {
  out.clear();
  if (radius < 0) return;
  for (Collider* c : colliders_) {
    if (c->isDestroyed() || (!includeTriggers && c->isTrigger())) continue;
    if (sphereOverlaps(c->worldShape(), centre, radius)) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, bool includeTriggers) const {
  std::vector<Collider*> out;
  overlapSphere(centre, radius, out, includeTriggers);
  return out;
}

std::vector<Collider*> overlapSphere(const Engine& engine, const glm::vec3& centre, float radius,
                                     bool includeTriggers) {
  if (const PhysicsWorld* w = PhysicsWorld::of(engine)) return w->overlapSphere(centre, radius, includeTriggers);
  return {};
}

}  // namespace kelvora
