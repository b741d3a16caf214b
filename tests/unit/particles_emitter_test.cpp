// ParticleEmitter: emission, bursts, start colour, playback speed, freezing, the cap, shapes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"

namespace kelvora {
namespace {

// Checks a particle emitter by running whole engine frames and reading back its live particles.
// make() fixes the lifetime at 10 s, longer than any run here, so unless a test shortens it,
// counts change through emission, bursts, the cap or stop() and not through ageing. Tests that
// need an exact count pass a rate of 0 and use burst(). The replay check builds engines of its
// own, so each run starts from a fresh state.
class ParticlesTest : public ::testing::Test {
 protected:
  ParticleEmitter& make(float rate = 10) {
    auto& e = engine.createObject("sparks").add<ParticleEmitter>();
    e.rate = rate;
    e.startLifetime = {10, 10};
    return e;
  }
  void runSeconds(double seconds, double step = 0.125) {
    // The default step of 0.125 is exact in binary, so ages add up without rounding; the 1e-9
    // keeps a step that does round from adding an extra frame.
    for (double t = 0; t < seconds - 1e-9; t += step) engine.runFrame(step);
  }
  Engine engine;
};

TEST_F(ParticlesTest, EmitsAtItsRateOnlyWhileEmitting) {
  auto& e = make(10);
  // At 10 a second a 0.125 s frame is worth 1.25 particles, so the fraction has to carry over
  // between frames to reach exactly 10.
  runSeconds(1);
  EXPECT_EQ(e.particles().size(), 10u);
  e.setEmitting(false);
  EXPECT_FALSE(e.isEmitting());
  runSeconds(1);
  EXPECT_EQ(e.particles().size(), 10u);  // live ones go on, no new ones
  for (const Particle& p : e.particles()) EXPECT_GE(p.age, 1.0f);
  e.play();
  runSeconds(0.5);
  EXPECT_EQ(e.particles().size(), 15u);
  // Unlike setEmitting(false), which lets live particles go on, stop() also removes them.
  e.stop();
  EXPECT_TRUE(e.particles().empty());
  runSeconds(1);
  EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticlesTest, ParticlesDieAtTheirLifetime) {
  auto& e = make(0);
  e.startLifetime = {0.5f, 0.5f};
  e.burst(4);
  runSeconds(0.375);
  EXPECT_EQ(e.particles().size(), 4u);
  // The fourth frame brings the age to exactly 0.5, so a particle dies on reaching its lifetime,
  // not one frame after.
  runSeconds(0.125);
  EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticlesTest, BurstsRespectTheCapAndStorageStaysPut) {
  auto& e = make(1000);
  e.setMaxParticles(50);
  e.setEmitting(false);
  e.burst(30);
  EXPECT_EQ(e.particles().size(), 30u);
  // Only 20 of these 30 fit under the cap of 50; the rest are dropped.
  e.burst(30);
  EXPECT_EQ(e.particles().size(), 50u);
  const Particle* storage = e.particles().data();
  e.setEmitting(true);
  runSeconds(2);
  EXPECT_EQ(e.particles().size(), 50u);
  EXPECT_EQ(e.particles().data(), storage);  // no reallocation once reserved
}

TEST_F(ParticlesTest, StartColourAppliesToNewParticlesOnly) {
  const Color yellow{1, 0.92f, 0.016f, 1}, cyan{0, 1, 1, 1};
  auto& e = make(0);
  e.startColor = yellow;
  e.burst(3);
  e.startColor = cyan;
  e.burst(2);
  runSeconds(0.25);
  int yellows = 0, cyans = 0;
  for (const Particle& p : e.particles()) {
    yellows += p.color == yellow;
    cyans += p.color == cyan;
  }
  EXPECT_EQ(yellows, 3);
  EXPECT_EQ(cyans, 2);
}

TEST_F(ParticlesTest, PlaybackSpeedScalesAndTimeScaleZeroFreezes) {
  auto& normal = make(0);
  auto& fast = make(0);
  fast.playbackSpeed = 2;
  normal.burst(1);
  fast.burst(1);
  // Copied before any frame runs, because the particle's position changes in place. Half a second
  // at speed 2 is 1.0 s of particle time, hence the factor in the distance check.
  const glm::vec3 start = fast.particles()[0].position, velocity = fast.particles()[0].velocity;
  runSeconds(0.5);
  EXPECT_FLOAT_EQ(normal.particles()[0].age, 0.5f);
  EXPECT_FLOAT_EQ(fast.particles()[0].age, 1.0f);
  const glm::vec3 moved = fast.particles()[0].position - start;
  EXPECT_NEAR(glm::length(moved - velocity * 1.0f), 0.0f, 1e-4f);

  engine.time().setTimeScale(0);
  fast.setEmitting(true);
  fast.rate = 100;
  runSeconds(1);
  EXPECT_EQ(fast.particles().size(), 1u);
  EXPECT_FLOAT_EQ(fast.particles()[0].age, 1.0f);
}

TEST_F(ParticlesTest, ShapesAndGravityPlaceAndPullParticles) {
  auto& cone = make(0);
  cone.shape = ParticleEmitter::Shape::Cone;
  cone.coneAngle = 20;
  cone.startSpeed = {2, 2};
  cone.object().setPosition({0, 5, 0});
  cone.burst(100);
  // No frame has run since the burst, so these are spawn values: directions within 20 degrees of
  // straight up, starting level with the object.
  for (const Particle& p : cone.particles()) {
    const float fromUp = glm::degrees(std::acos(glm::normalize(p.velocity).y));
    EXPECT_LE(fromUp, 20.01f);
    EXPECT_NEAR(p.position.y, 5.0f, 1e-5f);
  }
  auto& sphere = make(0);
  sphere.shape = ParticleEmitter::Shape::Sphere;
  sphere.shapeRadius = 2;
  sphere.burst(100);
  for (const Particle& p : sphere.particles()) EXPECT_LE(glm::length(p.position), 2.0001f);

  auto& heavy = make(0);
  heavy.gravityModifier = 1;
  // With no start speed, the velocity after 1 s is gravity alone: 9.81 × 1 × 1 s downwards.
  heavy.startSpeed = {0, 0};
  heavy.burst(1);
  runSeconds(1);
  EXPECT_NEAR(heavy.particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST_F(ParticlesTest, SeededRunsReplayAndTheDumpShowsTheSettings) {
  auto positions = [](uint64_t seed) {
    Engine e;
    // Seeded before the emitter exists, so everything it draws comes from this seed.
    e.random().reseed(seed);
    auto& p = e.createObject("p").add<ParticleEmitter>();
    p.startSpeed = {1, 3};
    for (int i = 0; i < 10; ++i) e.runFrame(0.1);
    std::vector<float> out;
    for (const Particle& q : p.particles()) out.push_back(q.position.x);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));

  auto& e = make(0);
  e.setEmitting(false);
  e.startColor = {0, 1, 1, 1};
  e.playbackSpeed = 2;
  e.burst(3);
  nlohmann::json entry;
  e.dumpState(entry);
  // The whole object is compared, so a setting added to or dropped from the dump fails here.
  EXPECT_EQ(entry["particles"], (nlohmann::json{{"emitting", false},
                                                {"startColor", {0.0, 1.0, 1.0, 1.0}},
                                                {"playbackSpeed", 2.0},
                                                {"count", 3}}));
}

}  // namespace
}  // namespace kelvora
