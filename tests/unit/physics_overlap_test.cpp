// overlapSphere: exact shapes at their objects' current transforms, triggers on request,
// creation order, and only colliders that are in the world.
#include <gtest/gtest.h>

#include "engine/physics/primitives.h"
#include "tests/unit/physics_fixture.h"

namespace kelvora::physics_test {
namespace {

class PhysicsOverlap : public PhysicsTest {
 protected:
  std::vector<std::string> namesOverlapping(const glm::vec3& centre, float radius, bool triggers) {
    std::vector<std::string> names;
    for (Collider* c : world.overlapSphere(centre, radius, triggers)) names.push_back(c->object().name());
    return names;
  }
};

TEST_F(PhysicsOverlap, FindsExactlyTheShapesTheSphereReaches) {
  // Created out of position order, so creation order shows in the results.
  Object& capsule = engine.createObject("Capsule");  // along y, ends at y ±1
  capsule.setLocalPosition({0, 0, 3});
  capsule.add<CapsuleCollider>(0.5f, 2.0f);
  createSphere(engine, "Sphere").setLocalPosition({3, 0, 0});
  createCube(engine, "Cube");
  staticBox("Trigger", {-3, 0, 0}, {1, 1, 1}, true);
  Object& plank = createCube(engine, "Plank");  // 4 long on x, turned 90° to lie along z
  plank.setLocalScale({4, 0.2f, 0.2f});
  plank.setLocalPosition({10, 0, 0});
  plank.setLocalEulerDegrees({0, 90, 0});
  Object& off = createCube(engine, "Switched off");
  off.setActive(false);
  Object& body = createSphere(engine, "Body");  // a dynamic body is found like any other
  body.setLocalPosition({0, 0, -3});
  body.add<RigidBody>(RigidBody::Def{.useGravity = false});

  using Names = std::vector<std::string>;
  struct Case {
    glm::vec3 centre;
    float radius;
    bool triggers;
    Names expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, true, {"Cube"}},
      {{0, 0, 0}, 2.5f, true, {"Capsule", "Sphere", "Cube", "Trigger", "Body"}},
      {{0, 0, 0}, 2.5f, false, {"Capsule", "Sphere", "Cube", "Body"}},
      {{0, 0, 0}, 2.4f, true, {"Cube"}},               // the others' surfaces are 2.5 away
      {{0.8f, 0.8f, 0}, 0.45f, true, {"Cube"}},        // the edge is 0.42 away
      {{0.8f, 0.8f, 0.8f}, 0.5f, true, Names{}},       // beyond the corner: 0.52 away
      {{0, 1.15f, 3}, 0.2f, true, {"Capsule"}},        // over the top cap (surface at y 1)
      {{0.9f, 0.9f, 3}, 0.2f, true, Names{}},          // by the cap's rim, 0.29 clear of it
      {{10, 0, 1.9f}, 0.05f, true, {"Plank"}},         // the plank's far end after the turn
      {{11.9f, 0, 0}, 0.05f, true, Names{}},           // where it would reach unturned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r "
                                    << c.radius << (c.triggers ? " with triggers" : ""));
    EXPECT_EQ(namesOverlapping(c.centre, c.radius, c.triggers), c.expected);
  }

  // Moved objects are found where they are now, before any physics step.
  body.setPosition({30, 0, 0});
  EXPECT_EQ(namesOverlapping({30, 0, 0}, 0.1f, true), Names{"Body"});
  // An object switched back on is found again; destroyed ones are not.
  off.setActive(true);
  engine.destroy(capsule);
  EXPECT_EQ(namesOverlapping({0, 0, 0}, 2.5f, true), (Names{"Sphere", "Cube", "Trigger", "Switched off"}));
  EXPECT_EQ(overlapSphere(engine, {3, 0, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(overlapSphere(engine, {3, 0, 0}, 0.1f)[0]->attachedBody(), nullptr);
  EXPECT_EQ(overlapSphere(engine, {30, 0, 0}, 0.1f)[0]->attachedBody(), body.get<RigidBody>());
}

}  // namespace
}  // namespace kelvora::physics_test
