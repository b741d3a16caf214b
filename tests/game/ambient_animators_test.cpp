// The small ambient animators: the three rotators, the looping tween restart, the one-off
// push on a body, the developer spawner and the face/hair swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/operations.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_animation.h"
#include "game/effects/fairy_meteor_add_force_demo.h"
#include "game/effects/hair_controller.h"
#include "game/effects/restart_kinemo.h"
#include "game/effects/complete_light_rotate.h"
#include "game/effects/rotate.h"
#include "game/effects/rotate_particle.h"
#include "game/effects/developer_spawner.h"

namespace kelvora {
namespace {

// Degrees between two rotations, accurate for small angles too.
float angleBetween(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the conjugate is the inverse, so d is the turn that leads from a to b.
  // Its vector part has length sin(half angle) and w is the cosine: for 90 degrees both are 0.707,
  // atan2 gives 45, and doubling gives 90. The absolute value of w makes q and -q, which are the
  // same rotation, measure the same.
  const glm::quat d = glm::conjugate(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

TEST(AmbientRotators, TurnAboutTheirOwnAxisAtTheirRateOfScaledTime) {
  struct Case {
    const char* name;
    Component& (*add)(Object&);
    glm::vec3 axis;
    // The rate expected per second of real time, with the time scale already counted in:
    // CompleteLightRotate has 50 at full speed and 25 at half.
    float degreesPerSecond;
    double timeScale;
  };
  const Case cases[] = {
      {"RotateParticle", [](Object& o) -> Component& { return o.add<RotateParticle>(); }, {0, 0, 1}, 100, 1},
      {"rotate",
       [](Object& o) -> Component& {
         auto& r = o.add<rotate>();
         // A speed of 0.3 stands for 30 degrees per second, as the expected rate of this case
         // shows.
         r.speed = 0.3f;
         return r;
       },
       {0, 1, 0}, 30, 1},
      {"CompleteLightRotate", [](Object& o) -> Component& { return o.add<CompleteLightRotate>(); }, {0, 0, 1}, 50, 1},
      {"CompleteLightRotate, half speed", [](Object& o) -> Component& { return o.add<CompleteLightRotate>(); },
       {0, 0, 1}, 25, 0.5},
      {"RotateParticle, frozen", [](Object& o) -> Component& { return o.add<RotateParticle>(); }, {0, 0, 1}, 0, 0},
  };
  const glm::quat tilted = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.time().setTimeScale(c.timeScale);
    Object& o = engine.createObject("Spinner");
    o.setLocalRotation(tilted);  // a local axis differs from the world's
    c.add(o);
    for (int f = 0; f < 10; ++f) engine.runFrame(0.05);  // 0.5 s of real time
    const float degrees = c.degreesPerSecond * 0.5f;
    // Multiplying on the right turns about the object's own axis. After the 90 degree tilt about
    // X, local Z points along the world's -Y, so a rotator using world axes would miss this
    // result. RotateParticle, for instance, should have turned 100 * 0.5 = 50 degrees.
    const glm::quat expected = tilted * glm::angleAxis(glm::radians(degrees), c.axis);
    EXPECT_LT(angleBetween(o.localRotation(), expected), 0.01f) << "turned " << angleBetween(o.localRotation(), tilted);
  }
}

TEST(AmbientRestartKinemo, RestartsItsTweenFromTheStartEveryTweenTime) {
  Engine engine;
  engine.beginBatch();
  Object& o = engine.createObject("Kinemo");
  auto& tween = o.add<TweenAnimation>();
  tween.preset = TweenAnimation::Preset::Pulse;
  tween.duration = 0.35;
  // The tween does not start by itself, so finding it playing after endBatch() is the work of
  // RestartKinemo.
  tween.playOnEnable = false;
  auto& loop = o.add<RestartKinemo>();
  engine.endBatch();
  EXPECT_TRUE(tween.isPlaying());  // restarted when created
  EXPECT_TRUE(loop.isCallPending("RestartTween"));

  int restarts = 0;
  // Starts as true because the tween is already playing, so the start at creation is not counted.
  // A restart counts when a playing frame follows a stopped one; the fifth would come at 3.5 s,
  // after the loop ends.
  bool was = true;
  for (int f = 0; f < 60; ++f) {  // 3 s: restarts at 0.7, 1.4, 2.1 and 2.8 s
    engine.runFrame(0.05);
    if (tween.isPlaying() && !was) ++restarts;
    was = tween.isPlaying();
  }
  EXPECT_EQ(restarts, 4);
}

TEST(AmbientFairyMeteor, PushesItsBodyOnceAsAForceThroughOneStep) {
  Engine engine;
  PhysicsWorld::install(engine);
  engine.beginBatch();
  Object& o = engine.createObject("Meteor");
  RigidBody::Def def;
  def.mass = 2;
  def.useGravity = false;
  def.angularDrag = 0;
  auto& body = o.add<RigidBody>(def);
  auto& push = o.add<FairyMeteorAddForceDemo>();
  push.strength = 100;
  push.direction = {1, 0, 0.5f};
  engine.endBatch();
  EXPECT_EQ(push.rb, &body);
  engine.runFrame(0.02);
  // 100 N × (1, 0, 0.5) on 2 kg for 0.02 s.
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-3);
  EXPECT_NEAR(body.velocity().z, 0.5f, 1e-3);
  // A force applied in each of these ten steps would bring x to 11, so an unchanged 1.0 shows a
  // single push.
  for (int f = 0; f < 10; ++f) engine.runFrame(0.02);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-3);  // once only
}

TEST(AmbientTestSpawner, SpaceMakesACopyAtARandomWholePositionForFiveSeconds) {
  Engine engine;
  engine.random().reseed(5);
  auto& test = engine.createObject("Spawner").add<kelvora::Test>();
  int built = 0;
  test.testObject = [&built](Engine& e) -> Object& {
    ++built;
    Object& copy = e.createObject("Copy");
    // The copy arrives with a rotation of its own so that the identity check below proves the
    // spawner resets it.
    copy.setLocalEulerDegrees({30, 40, 50});
    return copy;
  };
  auto frame = [&](bool press) {
    // beginFrame() opens a new input frame. The key is never released here, so a later frame
    // without a press sees it held, which must not spawn again.
    engine.input().beginFrame();
    if (press) engine.input().pressKey("space");
    engine.runFrame(0.125);
  };
  frame(true);
  ASSERT_EQ(built, 1);
  frame(false);  // held, not pressed again
  EXPECT_EQ(built, 1);

  // A second generator with the same seed repeats the spawner's draws. They must be taken in the
  // order x, y, z, and nothing else may draw from the engine's generator before them.
  Random replay(5);
  const int x = replay.range(-20, 20), y = replay.range(-15, 15), z = replay.range(0, 30);
  Object* copy = engine.find("Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->position(), glm::vec3(x, y, z));
  EXPECT_LT(angleBetween(copy->rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);

  // Two frames have run, so 38 more make 40 * 0.125 = 5.0 s. The copy was made at 0.125 s and
  // lives 5 s, so it goes in the next frame, at 5.125 s. Steps of 0.125 add up without rounding
  // error.
  for (int f = 0; f < 38; ++f) frame(false);  // made at 0.125 s; now 5.0 s
  EXPECT_NE(engine.find("Copy"), nullptr);
  frame(false);
  EXPECT_EQ(engine.find("Copy"), nullptr);
}

TEST(AmbientTestSpawner, BoundsAreInclusiveWholeNumbers) {
  Engine engine;
  auto& test = engine.createObject("Spawner").add<kelvora::Test>();
  test.testObject = [](Engine& e) -> Object& { return e.createObject("Copy"); };
  // The limits start reversed, so the first copy found sets both of them.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (int f = 0; f < 600; ++f) {
    engine.input().beginFrame();
    engine.input().pressKey("space");
    engine.runFrame(0.001);
    engine.input().beginFrame();
    // Without the release the key would stay held and only the first press would spawn. The 1200
    // frames of 0.001 s take 1.2 s, less than a copy's 5 s life, so all copies are still there to
    // be measured.
    engine.input().releaseKey("space");
    engine.runFrame(0.001);
  }
  engine.forEachObject([&](Object& o) {
    if (o.name() != "Copy") return;
    const glm::vec3 p = o.position();
    EXPECT_EQ(p, glm::round(p));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  });
  EXPECT_EQ(lo, glm::vec3(-20, -15, 0));
  // The largest values are one below the upper arguments 20, 15 and 30 used in the replay above,
  // so range() leaves its upper end out. With 40 possible x values, 600 copies give about 15 for
  // each.
  EXPECT_EQ(hi, glm::vec3(19, 14, 29));
}

TEST(AmbientHairController, EachChangeReplacesTheCopyUnderTheHead) {
  Engine engine;
  Object& head = engine.createObject("Head");
  auto& looks = engine.createObject("Character").add<HairController>();
  looks.head = &head;
  looks.hair = [](Engine& e) -> Object& { return e.createObject("Hair"); };
  looks.face = [](Engine& e) -> Object& { return e.createObject("Face"); };
  auto onHead = [&](const std::string& name) {
    int n = 0;
    // Counts only children that are not marked destroyed, so a replaced copy awaiting removal is
    // left out.
    for (Object* c : head.children()) n += c->name() == name && !c->isDestroyed();
    return n;
  };

  ASSERT_TRUE(Operations::invoke(looks, "ChangeHair"));
  Object* first = looks.currentHair();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), &head);
  // The id is saved because the object behind the pointer is destroyed by the next change; from
  // then on only the id may be used to look for it.
  const uint64_t firstId = first->id();
  ASSERT_TRUE(Operations::invoke(looks, "ChangeHair"));
  ASSERT_TRUE(Operations::invoke(looks, "ChangeFace"));
  // Runs a frame so that the replaced copy is really removed before the lookup by id.
  engine.runFrame(0.02);
  EXPECT_EQ(onHead("Hair"), 1);
  EXPECT_EQ(onHead("Face"), 1);
  ASSERT_NE(looks.currentHair(), nullptr);
  EXPECT_NE(looks.currentHair()->id(), firstId);
  EXPECT_EQ(engine.findObjectById(firstId), nullptr);  // the old one is gone

  looks.face = nullptr;  // nothing to put on: the old face still goes
  looks.ChangeFace();
  engine.runFrame(0.02);
  EXPECT_EQ(onHead("Face"), 0);
}

}  // namespace
}  // namespace kelvora
