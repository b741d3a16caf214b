// Debris bodies: they meet solid colliders and each other in a broadphase set of their own,
// never a trigger, and the solids they rest on may go at any time.
#include <gtest/gtest.h>

#include "tests/unit/physics_fixture.h"

namespace kelvora::physics_test {
namespace {

class PhysicsDebris : public PhysicsTest {
 protected:
  Object& box(const std::string& name, const glm::vec3& at, bool debris) {
    Object& o = engine.createObject(name);
    o.setLocalPosition(at);
    o.add<BoxCollider>(glm::vec3(1.0f));
    o.add<RigidBody>(RigidBody::Def{.debris = debris});
    return o;
  }
};

TEST_F(PhysicsDebris, LandsOnSolidsAndOnOtherDebrisAndPassesTriggersUnheard) {
  Object& floor = staticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
  staticBox("Volume", {0, 4, 0}, {4, 1, 4}, true, "Missed").add<TriggerProbe>(journal, "volume");
  Object& r = runner({-3, 2, 0});  // a kinematic trigger that debris falls through
  r.get<Collider>()->setTrigger(true);
  r.add<TriggerProbe>(journal, "runner");
  Object& low = box("Low", {0, 8, 0}, true);
  Object& high = box("High", {0, 11, 0}, true);
  Object& through = box("Through", {-3, 6, 0}, true);
  Object& beside = box("Beside", {3, 6, 0}, true);
  // A plain body meets debris as any solid: dropped onto it, it stops on top.
  Object& plain = box("Plain", {3, 14, 0}, false);

  step(250);  // 5 s

  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(world.triggerPairs().empty());
  EXPECT_NEAR(low.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(high.position().y, 1.5f, 0.1f);    // on top of the other piece
  EXPECT_NEAR(through.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(beside.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(plain.position().y, 1.5f, 0.1f);   // on top of the debris

  // The floor goes while the debris sleeps on it: it falls, and nothing is left of the floor.
  engine.destroy(floor);
  step(50);
  EXPECT_LT(low.position().y, -1.0f);
  EXPECT_LT(through.position().y, -1.0f);
}

TEST_F(PhysicsDebris, LandsOnASolidThatMovedBeforeAnyDebrisWasMade) {
  // A static box moved by game code, which Bullet looks at only when it moves.
  Object& platform = staticBox("Platform", {20, 0, 0}, {4, 1, 4}, false);
  step();
  platform.setPosition({0, 0, 0});
  step();
  Object& piece = box("Piece", {0, 3, 0}, true);
  step(100);
  EXPECT_NEAR(piece.position().y, 1.0f, 0.05f);  // on the platform's top at 0.5
}

}  // namespace
}  // namespace kelvora::physics_test
