// StepBody: its motion prediction is Bullet's own integration to the last bit, for every kind of
// spin (none, below the series' bound, ordinary, beyond the quarter-turn cap), and its kept
// rotation follows the basis however the basis is changed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <LinearMath/btTransformUtil.h>

#include "engine/physics/step_body.h"

namespace kelvora {
namespace {

bool sameBits(const btTransform& a, const btTransform& b) {
  for (int row = 0; row < 3; ++row)
    if (std::memcmp(&a.getBasis()[row][0], &b.getBasis()[row][0], 3 * sizeof(btScalar)) != 0) return false;
  return std::memcmp(&a.getOrigin()[0], &b.getOrigin()[0], 3 * sizeof(btScalar)) == 0;
}

bool sameBits(const btQuaternion& a, const btQuaternion& b) {
  return std::memcmp(&a[0], &b[0], 4 * sizeof(btScalar)) == 0;
}

btVector3 randomVector(std::mt19937& rng, float scale) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  return btVector3(u(rng), u(rng), u(rng)) * scale;
}

btTransform randomPose(std::mt19937& rng) {
  btQuaternion q(randomVector(rng, 1.0f).x(), randomVector(rng, 1.0f).y(), randomVector(rng, 1.0f).z(), 0.5f);
  q.normalize();
  return btTransform(q, randomVector(rng, 50.0f));
}

TEST(StepBody, PredictsExactlyAsBulletIntegrates) {
  btBoxShape box(btVector3(0.5f, 0.5f, 0.25f));
  StepBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &box));
  std::mt19937 rng(11);
  // Angular speeds in rad/s: none, under the series' bound of 0.001, ordinary spins, and past
  // the cap of a quarter turn per step (at 0.02 s, from about 39 rad/s).
  const float spins[] = {0.0f, 2e-4f, 9e-4f, 0.5f, 3.0f, 12.0f, 38.0f, 60.0f, 500.0f};
  const float steps[] = {0.02f, 1.0f / 60.0f};
  for (float dt : steps)
    for (float spin : spins)
      for (int trial = 0; trial < 50; ++trial) {
        body.setWorldTransform(randomPose(rng));
        body.setLinearVelocity(randomVector(rng, 20.0f));
        body.setAngularVelocity(spin == 0 ? btVector3(0, 0, 0) : randomVector(rng, 1.0f).normalized() * spin);
        btTransform expected, got;
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), dt, expected);
        body.predictMotion(dt, got);
        ASSERT_TRUE(sameBits(expected, got)) << "spin " << spin << " dt " << dt << " trial " << trial;
        // Twice from the same basis: the kept rotation serves the second.
        body.predictMotion(dt, got);
        ASSERT_TRUE(sameBits(expected, got)) << "again, spin " << spin << " trial " << trial;
      }
}

TEST(StepBody, KeptRotationFollowsEveryChangeOfTheBasis) {
  btSphereShape ball(0.5f);
  StepBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &ball));
  std::mt19937 rng(3);
  btTransform pose = randomPose(rng);
  body.setWorldTransform(pose);
  for (int trial = 0; trial < 20; ++trial) {
    btQuaternion fresh;
    body.getWorldTransform().getBasis().getRotation(fresh);
    ASSERT_TRUE(sameBits(body.rotation(), fresh)) << trial;
    // One entry a single bit away from the last basis: a new rotation, not the kept one.
    btTransform nudged = body.getWorldTransform();
    btScalar& entry = nudged.getBasis()[trial % 3][(trial / 3) % 3];
    entry = std::nextafter(entry, 2.0f);
    body.setWorldTransform(nudged);
    body.getWorldTransform().getBasis().getRotation(fresh);
    ASSERT_TRUE(sameBits(body.rotation(), fresh)) << "nudged " << trial;
    body.setWorldTransform(randomPose(rng));
  }
}

}  // namespace
}  // namespace kelvora
