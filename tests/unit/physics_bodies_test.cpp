// Rigid bodies: gravity and resting contact, scale on shapes, frozen axes, force against
// impulse, explosions, drag, transforms moved by game code, and the frozen clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/primitives.h"
#include "tests/unit/physics_fixture.h"

namespace kelvora::physics_test {
namespace {

// Steps a physics world and compares body positions and velocities with values worked out by hand.
// The shared fixture builds floors, spheres and the kinematic runner, and its step() advances
// physics in fixed steps of 0.02 s, so 25 steps are half a second. Most tests place a body, push
// it or move its transform, then step and read the result. Where cases run in a loop, each one
// destroys its objects and steps once more, so the next starts in an empty world.
class PhysicsBodies : public PhysicsTest {};

// Without gravity, a change in velocity comes from the push under test alone.
constexpr RigidBody::Def kFloating{.useGravity = false};

TEST_F(PhysicsBodies, FallsUnderGravityAndRestsOnAStaticBox) {
  staticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
  Object& ball = dynamicSphere("Ball", {0, 3, 0});
  step(25);  // 0.5 s: y = 3 - g/2 t² within the integrator's step
  // The formula gives a drop of 1.226 m. An integrator that updates velocity before position drops
  // 9.81 × 0.0004 × 325 = 1.275 m in 25 steps, and the tolerance covers that gap of 0.049.
  EXPECT_NEAR(ball.position().y, 3.0f - 0.5f * 9.81f * 0.25f, 0.06f);
  EXPECT_LT(ball.get<RigidBody>()->velocity().y, -4.5f);
  step(125);
  // The floor's top is at y 0, so the ball's centre rests one radius, 0.5, above it.
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball.get<RigidBody>()->velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(ball.position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsBodies, ScaleAndCentresPlaceTheShapes) {
  struct Case {
    const char* name;
    glm::vec3 floorScale;  // a unit cube at the origin
    float ballScale;
    glm::vec3 ballCenter;  // of its sphere collider, object-local
    bool mirrored;         // a second sphere at -ballCenter makes a compound body
    float restingY;        // of the ball's origin
  };
  // The resting height is half the floor's height plus the scaled radius, minus the scaled centre
  // offset. For the scaled centre that is 0.5 + 1.0 - 2 × 0.5 = 0.5: the object's scale applies to
  // the collider's centre as well as to its radius.
  const Case cases[] = {
      {"tall floor", {10, 2, 10}, 1, {0, 0, 0}, false, 1.0f + 0.5f},
      {"big ball", {10, 1, 10}, 2, {0, 0, 0}, false, 0.5f + 1.0f},
      {"flat floor", {10, 0.2f, 10}, 1, {0, 0, 0}, false, 0.1f + 0.5f},
      {"sphere above the origin", {10, 1, 10}, 1, {0, 1, 0}, false, 0.5f + 0.5f - 1.0f},
      {"scaled centre", {10, 1, 10}, 2, {0, 0.5f, 0}, false, 0.5f + 1.0f - 1.0f},
      {"two spheres side by side", {10, 1, 10}, 1, {1, 0, 0}, true, 0.5f + 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& floor = createCube(engine, "Floor");
    floor.setLocalScale(c.floorScale);
    Object& ball = createSphere(engine, "Ball");
    ball.get<SphereCollider>()->setCenter(c.ballCenter);
    // The second sphere balances the first about the origin, so the pair lands level and does not
    // tip over.
    if (c.mirrored) ball.add<SphereCollider>(0.5f, -c.ballCenter);
    ball.setLocalScale(glm::vec3(c.ballScale));
    ball.setLocalPosition({0, 4, 0});
    ball.add<RigidBody>();
    step(150);
    EXPECT_NEAR(ball.position().y, c.restingY, 0.03f);
    EXPECT_NEAR(ball.position().x, 0.0f, 0.01f);
    engine.destroy(floor);
    engine.destroy(ball);
    step();
  }
}

TEST_F(PhysicsBodies, FrozenAxesStayFrozen) {
  struct Case {
    const char* name;
    unsigned freeze;
  };
  for (const Case& c : {Case{"position y", RigidBody::FreezePositionY},
                        Case{"position x and z", RigidBody::FreezePositionX | RigidBody::FreezePositionZ},
                        Case{"rotation", RigidBody::FreezeRotation},
                        Case{"rotation y", RigidBody::FreezeRotationY}, Case{"everything", RigidBody::FreezeAll}}) {
    SCOPED_TRACE(c.name);
    Object& box = createCube(engine, "Box");
    box.setLocalPosition({0, 10, 0});
    auto& body = box.add<RigidBody>(RigidBody::Def{.constraints = c.freeze});
    // The push and the spin have a part on every axis, so an axis that is not frozen must show
    // movement and a frozen one cannot pass by chance.
    body.addForce({2, 3, 4}, ForceMode::Impulse);
    body.setAngularVelocity({1, 2, 3});
    step(10);

    const glm::vec3 p = box.position();
    const glm::vec3 moved = p - glm::vec3(0, 10, 0);
    const glm::vec3 w = body.angularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(axis);
      // Shifting the X flag by the axis number gives the Y and Z flags, which relies on the three
      // being neighbouring bits in that order; the rotation flags below are used the same way.
      if (c.freeze & (RigidBody::FreezePositionX << axis))
        EXPECT_EQ(moved[axis], 0.0f);
      else
        EXPECT_GT(std::abs(moved[axis]), 0.1f);
      if (c.freeze & (RigidBody::FreezeRotationX << axis))
        EXPECT_EQ(w[axis], 0.0f);
      else
        EXPECT_NE(w[axis], 0.0f);
    }
    // Compared with the full mask, not with zero: freezing rotation about y alone still lets the
    // box turn about x and z.
    if ((c.freeze & RigidBody::FreezeRotation) == RigidBody::FreezeRotation) {
      EXPECT_NEAR(glm::angle(box.rotation()), 0.0f, 1e-5f);
    }
    engine.destroy(box);
    step();
  }
}

TEST_F(PhysicsBodies, ImpulseChangesVelocityAtOnceForceActsThroughOneStep) {
  struct Case {
    const char* name;
    ForceMode mode;
    bool alreadySimulated;  // the body has taken part in a step before the push
    float rightAway, afterOneStep, afterTwoSteps;  // x velocity, m/s, for 10 N(s) on 2 kg
  };
  // An impulse of 10 on 2 kg gives 5 m/s at once. A force of 10 N gives 10 / 2 × 0.02 = 0.1 m/s in
  // the next step and is then used up, so the second step adds nothing.
  for (const Case& c : {Case{"impulse on a new body", ForceMode::Impulse, false, 5, 5, 5},
                        Case{"impulse", ForceMode::Impulse, true, 5, 5, 5},
                        Case{"force on a new body", ForceMode::Force, false, 0, 0.1f, 0.1f},
                        Case{"force", ForceMode::Force, true, 0, 0.1f, 0.1f}}) {
    SCOPED_TRACE(c.name);
    Object& o = createSphere(engine, "Body");
    auto& body = o.add<RigidBody>(RigidBody::Def{.mass = 2, .useGravity = false});
    if (c.alreadySimulated) step();
    body.addForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(body.velocity().x, c.rightAway, 1e-5f);
    step();
    EXPECT_NEAR(body.velocity().x, c.afterOneStep, 1e-5f);
    step();
    EXPECT_NEAR(body.velocity().x, c.afterTwoSteps, 1e-5f);
    // Each step moves the body by the velocity it has after that step's push: the force case
    // travels 0.1 × 0.02 twice, 0.004 m.
    EXPECT_NEAR(o.position().x, c.afterOneStep * 0.02f + c.afterTwoSteps * 0.02f, 1e-5f);
    engine.destroy(o);
    step();
  }
}

TEST_F(PhysicsBodies, ForcesDoNotMoveKinematicBodies) {
  Object& r = runner({0, 0, 0});
  auto& body = *r.get<RigidBody>();
  body.addForce({100, 0, 0}, ForceMode::Impulse);
  body.addForce({100, 0, 0});
  body.setVelocity({0, 0, 5});  // reported back, moves nothing
  step(5);
  EXPECT_EQ(r.position(), glm::vec3(0.0f));
  EXPECT_EQ(body.velocity(), glm::vec3(0, 0, 5));
}

TEST_F(PhysicsBodies, ExplosionPushesAwayStrongerWhenNearerNotBeyondItsRadius) {
  const glm::vec3 centre{0, 0, 0};
  auto push = [&](const glm::vec3& at, float upwards, ForceMode mode) {
    Object& o = dynamicSphere("Piece", at, kFloating);
    auto& body = *o.get<RigidBody>();
    body.addExplosionForce(50, centre, 4, upwards, mode);
    // A force shows in the velocity after a step, an impulse straight away. The velocity is copied
    // out before the body is destroyed.
    if (mode == ForceMode::Force) step();
    const glm::vec3 v = body.velocity();
    engine.destroy(o);
    step();
    return v;
  };
  // Impulse: Δv = 50 × (1 - d/4) / 1 kg, pointing from the centre to the body.
  EXPECT_NEAR(push({1, 0, 0}, 0, ForceMode::Impulse).x, 37.5f, 1e-4f);
  EXPECT_NEAR(push({0, 0, -2}, 0, ForceMode::Impulse).z, -25.0f, 1e-4f);
  // Beyond the radius the factor 1 - 5/4 would be negative and pull the body inwards, so the
  // result must be exactly zero; at distance 4 the factor itself is zero.
  EXPECT_EQ(push({5, 0, 0}, 0, ForceMode::Impulse), glm::vec3(0.0f));
  EXPECT_EQ(push({4, 0, 0}, 0, ForceMode::Impulse), glm::vec3(0.0f));
  // Force: the same push spread over one 0.02 s step.
  EXPECT_NEAR(push({1, 0, 0}, 0, ForceMode::Force).x, 37.5f * 0.02f, 1e-4f);

  // Lowering the centre by 1 tilts the push upwards; its strength still follows the distance
  // to the real centre.
  const glm::vec3 flat = push({2, 0, 0}, 0, ForceMode::Impulse);
  // Seen from the lowered centre the body lies along (2, 1), so y gets 25 / √5, about 11.18. The
  // strength stays 50 × (1 - 2/4) = 25; measured from the lowered centre it would be about 22.
  const glm::vec3 lifted = push({2, 0, 0}, 1, ForceMode::Impulse);
  EXPECT_NEAR(flat.y, 0.0f, 1e-5f);
  EXPECT_NEAR(lifted.y, 25.0f / std::sqrt(5.0f), 1e-4f);
  EXPECT_NEAR(glm::length(lifted), 25.0f, 1e-4f);
}

TEST_F(PhysicsBodies, DragDividesTheVelocityEachStep) {
  Object& o = dynamicSphere("Ball", {0, 0, 0}, RigidBody::Def{.useGravity = false, .drag = 5});
  auto& body = *o.get<RigidBody>();
  body.setVelocity({10, 0, 0});
  step();
  // The divisor is 1 + 5 × 0.02 = 1.1, giving 9.09; multiplying by 1 - 0.1 instead would give 9.0
  // and fail.
  EXPECT_NEAR(body.velocity().x, 10.0f / 1.1f, 1e-4f);
  step();
  EXPECT_NEAR(body.velocity().x, 10.0f / 1.21f, 1e-4f);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  staticBox("Floor", {0, -0.5f, 0}, {20, 1, 40}, false);
  Object& piece = createCube(engine, "Piece");
  piece.setLocalPosition({0, 0.5f, 2});
  piece.add<RigidBody>();
  Object& r = runner({0, 1, -2});
  // The runner advances 0.1 m a step, so it meets the piece's near face at z 1.5 gradually and
  // cannot jump past it.
  for (int i = 0; i < 50; ++i) {
    r.translate({0, 0, 0.1f});
    step();
  }
  // The runner ends at z 3: the piece, once in front of it, is ahead of it now.
  EXPECT_GT(piece.position().z, 3.4f);
}

TEST_F(PhysicsBodies, GameCodeMovingADynamicBodyMakesItJumpAndKeepItsVelocity) {
  Object& o = dynamicSphere("Ball", {0, 0, 0}, kFloating);
  auto& body = *o.get<RigidBody>();
  body.setVelocity({1, 0, 0});
  step();
  o.setPosition({10, 0, 0});
  step();
  // One step at 1 m/s adds 0.02 to the new position. The jump itself must not count as motion, or
  // the velocity would come out near 500 m/s.
  EXPECT_NEAR(o.position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsBodies, NoStepRunsWhileTheTimeScaleIsZero) {
  Object& volume = staticBox("Volume", {0, 1, 0}, {2, 2, 2}, true, "Combo_1");
  volume.add<TriggerProbe>(journal, "volume");
  Object& ball = dynamicSphere("Ball", {5, 5, 0});
  Object& r = runner({0, 1, -10});
  step();
  const glm::vec3 ballAt = ball.position();

  engine.time().setTimeScale(0);
  r.setPosition({0, 1, 0});  // into the volume while frozen
  // Half a second of real time, enough for 25 steps if the clock were running. The runner now
  // overlaps the volume, but the overlap goes unreported until a step runs.
  for (int i = 0; i < 30; ++i) engine.runFrame(1.0 / 60);
  EXPECT_EQ(ball.position(), ballAt);
  EXPECT_TRUE(journal.empty());

  engine.time().setTimeScale(1);
  step();
  EXPECT_LT(ball.position().y, ballAt.y);
  // The first step after the freeze reports the overlap once. The ball, at x 5, is outside the
  // volume and adds no entry.
  EXPECT_EQ(journal, (std::vector<std::string>{"volume:enter:Player"}));
}

}  // namespace
}  // namespace kelvora::physics_test
