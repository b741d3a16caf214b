// Trigger contacts: which pairs report, when, to whom, in what order, and what happens when one
// side goes away mid-overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/unit/physics_fixture.h"

namespace kelvora::physics_test {
namespace {

using Journal = std::vector<std::string>;

class PhysicsTriggers : public PhysicsTest {};

TEST_F(PhysicsTriggers, KinematicRunnerMovedByItsTransformEntersAndLeavesOnce) {
  struct Case {
    const char* name;
    bool volumeIsTrigger, runnerIsTrigger;
    Journal expected;  // the trigger's object hears first (the older one when both are)
  };
  const Case cases[] = {
      {"solid runner, trigger volume", true, false,
       {"volume:enter:Player", "runner:enter:Combo_1", "volume:leave:Player", "runner:leave:Combo_1"}},
      {"trigger runner, solid volume", false, true,
       {"runner:enter:Combo_1", "volume:enter:Player", "runner:leave:Combo_1", "volume:leave:Player"}},
      {"both triggers", true, true,
       {"volume:enter:Player", "runner:enter:Combo_1", "volume:leave:Player", "runner:leave:Combo_1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    Object& volume = staticBox("Volume", {0, 1, 0}, {2, 2, 1}, c.volumeIsTrigger, "Combo_1");
    Object& r = runner({0, 1, -3.1f});
    r.get<Collider>()->setTrigger(c.runnerIsTrigger);
    auto& runnerProbe = r.add<TriggerProbe>(journal, "runner");
    auto& volumeProbe = volume.add<TriggerProbe>(journal, "volume");

    for (int i = 0; i < 40; ++i) {
      r.translate({0, 0, 0.25f});  // game code moves the runner before the step
      step();
    }

    // Both objects hear both events, each with the other's tag.
    EXPECT_EQ(journal, c.expected);
    // Entered in the first step that overlaps (capsule front past the box's back face at
    // z -0.5), left in the first step clear of it.
    ASSERT_EQ(runnerProbe.positions.size(), 2u);
    EXPECT_GT(runnerProbe.positions[0].z, -1.0f);
    EXPECT_LE(runnerProbe.positions[0].z, -0.75f);
    EXPECT_GE(runnerProbe.positions[1].z, 1.0f);
    EXPECT_LE(runnerProbe.positions[1].z, 1.25f);
    EXPECT_EQ(runnerProbe.others[0], volume.get<Collider>());
    EXPECT_EQ(volumeProbe.others[0], r.get<Collider>());
    engine.destroy(volume);
    engine.destroy(r);
    step();
  }
}

TEST_F(PhysicsTriggers, DynamicBodyFallingThroughAVolumeEntersLeavesAndLands) {
  staticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
  Object& volume = staticBox("Volume", {0, 4, 0}, {4, 1, 4}, true, "Missed");
  volume.add<TriggerProbe>(journal, "volume");
  Object& ball = dynamicSphere("Ball", {0, 8, 0});
  ball.setTag("Piece");

  step(150);  // 3 s

  EXPECT_EQ(journal, (Journal{"volume:enter:Piece", "volume:leave:Piece"}));
  EXPECT_NEAR(ball.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTriggers, StaticPairsAndSolidPairsWithoutATriggerStaySilent) {
  struct Case {
    const char* name;
    bool firstTrigger, secondTrigger;
  };
  for (const Case& c : {Case{"static trigger on static box", true, false}, Case{"two static triggers", true, true}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    Object& a = staticBox("A", {0, 0, 0}, {2, 2, 2}, c.firstTrigger, "A");
    Object& b = staticBox("B", {0.5f, 0, 0}, {2, 2, 2}, c.secondTrigger, "B");
    a.add<TriggerProbe>(journal, "a");
    b.add<TriggerProbe>(journal, "b");
    step(5);
    b.translate({0.2f, 0, 0});  // a static collider moved by game code still meets no static one
    step(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.triggerPairs().empty());
    engine.destroy(a);
    engine.destroy(b);
    step();
  }
  // A kinematic body on a static solid box is no trigger contact either.
  Object& floor = staticBox("Floor", {0, 0, 0}, {4, 1, 4}, false, "Floor");
  floor.add<TriggerProbe>(journal, "floor");
  runner({0, 0.5f, 0}).add<TriggerProbe>(journal, "runner");
  step(5);
  EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTriggers, VolumesEnteredInOneStepReportInTheirCreationOrder) {
  // Created in an order that is neither their position order nor alphabetical.
  Object& c = staticBox("C", {0, 1, 2}, {1, 1, 1}, true, "c");
  Object& a = staticBox("A", {0, 1, -2}, {1, 1, 1}, true, "a");
  Object& b = staticBox("B", {0, 1, 0}, {1, 1, 1}, true, "b");
  Object& r = engine.createObject("Runner");
  r.setTag("Player");
  r.setLocalPosition({0, 1, -20});
  r.add<BoxCollider>(glm::vec3(1, 1, 6));
  r.add<RigidBody>(RigidBody::Def{.kinematic = true});
  r.add<TriggerProbe>(journal, "runner");
  for (Object* v : {&c, &a, &b}) v->add<TriggerProbe>(journal, v->name());
  step();

  r.setPosition({0, 1, 0});  // covers all three at once
  step();
  EXPECT_EQ(journal, (Journal{"C:enter:Player", "runner:enter:c", "A:enter:Player", "runner:enter:a",
                              "B:enter:Player", "runner:enter:b"}));
  journal.clear();
  r.setPosition({0, 1, 20});
  step();
  EXPECT_EQ(journal, (Journal{"C:leave:Player", "runner:leave:c", "A:leave:Player", "runner:leave:a",
                              "B:leave:Player", "runner:leave:b"}));
}

TEST_F(PhysicsTriggers, OtherNamesTheBodysColliderThatTouched) {
  // A body with two solid colliders; only the right-hand one reaches into the volume.
  Object& volume = staticBox("Volume", {3, 0, 0}, {1, 1, 1}, true, "Volume");
  auto& probe = volume.add<TriggerProbe>(journal, "volume");
  Object& body = engine.createObject("Body");
  body.add<BoxCollider>(glm::vec3(1), glm::vec3(-3, 0, 0));
  auto& right = body.add<BoxCollider>(glm::vec3(1), glm::vec3(3, 0, 0));
  body.add<RigidBody>(RigidBody::Def{.kinematic = true});
  step();
  ASSERT_EQ(probe.others.size(), 1u);
  EXPECT_EQ(probe.others[0], &right);
}

TEST_F(PhysicsTriggers, ACubeSwitchedOffByTheRunnerSendsNothingMoreAndCanBeEnteredAgain) {
  // The runner's handler switches the cube off, as breaking a cube does.
  struct Breaker : Component {
    KELVORA_COMPONENT(Breaker)
   public:
    void onTriggerEntered(Collider& other) override {
      if (other.object().tag() == "Obstacle") other.object().setActive(false);
    }
  };
  Object& cube = staticBox("Cube", {0, 1, 0}, {2, 2, 2}, true, "Obstacle");
  cube.add<TriggerProbe>(journal, "cube");
  Object& r = runner({0, 1, -5});
  r.add<Breaker>();
  r.add<TriggerProbe>(journal, "runner");
  step();
  r.setPosition({0, 1, 0});
  step();
  // Breaker runs before the runner's probe: the cube left the world, the probe hears nothing.
  EXPECT_EQ(journal, (Journal{"cube:enter:Player"}));
  EXPECT_FALSE(cube.get<Collider>()->inWorld());
  journal.clear();
  step(3);
  r.setPosition({0, 1, 10});
  step(3);
  EXPECT_TRUE(journal.empty());

  // Back on and back in: a fresh entry.
  r.get<Breaker>()->setEnabled(false);
  cube.setActive(true);
  r.setPosition({0, 1, 0});
  step();
  EXPECT_EQ(journal, (Journal{"cube:enter:Player", "runner:enter:Obstacle"}));
}

TEST_F(PhysicsTriggers, DestroyingEitherSideMidOverlapSendsNothingAfterwards) {
  // The handler of the first of two volumes entered in one step destroys the second volume:
  // the second one's pending entry is not delivered, and no left event follows for anyone.
  struct Destroyer : Component {
    KELVORA_COMPONENT(Destroyer)
   public:
    Object* victim = nullptr;
    void onTriggerEntered(Collider& other) override {
      if (victim && other.object().tag() == "first") object().engine().destroy(*victim);
    }
  };
  Object& first = staticBox("First", {0, 1, 0}, {1, 1, 1}, true, "first");
  Object& second = staticBox("Second", {0, 1, 1}, {1, 1, 1}, true, "second");
  first.add<TriggerProbe>(journal, "first");
  second.add<TriggerProbe>(journal, "second");
  Object& r = runner({0, 1, -10});
  r.add<Destroyer>().victim = &second;
  r.add<TriggerProbe>(journal, "runner");
  step();
  r.setPosition({0, 1, 0.5f});
  step();
  EXPECT_EQ(journal, (Journal{"first:enter:Player", "runner:enter:first"}));
  journal.clear();
  step(3);  // `second` is gone by now
  EXPECT_EQ(engine.find("Second"), nullptr);

  // Now the runner itself is destroyed while inside `first`: `first` hears no left event.
  engine.destroy(r);
  step(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(world.triggerPairs().empty());
  EXPECT_EQ(world.colliderCount(), 1u);
  EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(PhysicsTriggers, SceneSwitchTakesTheOldScenesCollidersOut) {
  engine.scenes().setBuildList({{"Track",
                                 [](Engine& e) {
                                   Object& v = e.createObject("Volume");
                                   v.add<BoxCollider>(glm::vec3(2), glm::vec3(0.0f), true);
                                   Object& r = e.createObject("Runner");
                                   r.add<CapsuleCollider>();
                                   r.add<RigidBody>(RigidBody::Def{.kinematic = true});
                                 }},
                                {"Empty", [](Engine&) {}}});
  engine.startScene(0);
  step();
  EXPECT_EQ(world.colliderCount(), 2u);
  EXPECT_EQ(world.triggerPairs().size(), 1u);
  engine.scenes().load(1);
  step(2);
  EXPECT_EQ(&PhysicsWorld::install(engine), &world);  // the world outlives scenes
  EXPECT_EQ(world.colliderCount(), 0u);
  EXPECT_EQ(world.bodyCount(), 0u);
  EXPECT_TRUE(world.triggerPairs().empty());
}

// A kinematic capsule runner at 27 units/s (0.54 a step) passes a row of trigger boxes, alone or
// beside a settled pile of dynamic boxes far off whose pairs fill the broadphase. Each volume's
// enter and leave must come in the first step its shape and the runner's overlap, and stop
// overlapping: the same in both worlds, whatever else is in them.
class RunnerPass {
 public:
  explicit RunnerPass(bool crowded) {
    if (crowded) {
      Object& floor = engine_.createObject("PileFloor");
      floor.setLocalPosition({60, -0.5f, 0});
      floor.add<BoxCollider>(glm::vec3(20, 1, 20));
      for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 25; ++i) {
          Object& box = engine_.createObject("Pile");
          box.setLocalPosition({56.0f + 1.02f * static_cast<float>(i % 5), 0.6f + 1.05f * static_cast<float>(layer),
                                -2.0f + 1.02f * static_cast<float>(i / 5)});
          box.add<BoxCollider>(glm::vec3(1));
          box.add<RigidBody>();
        }
      for (int i = 0; i < 100; ++i) engine_.runFrame(Time::kFixedStep);  // the pile settles
    }
    for (int v = 0; v < kVolumes; ++v) {
      Object& volume = engine_.createObject("Volume");
      volume.setTag("V" + std::to_string(v));
      volume.setLocalPosition({0, 1, kSpacing * static_cast<float>(v)});
      volume.add<BoxCollider>(glm::vec3(2, 2, 1), glm::vec3(0.0f), true);
    }
    runner_.setTag("Player");
    runner_.setLocalPosition({0, 1, kStart});
    runner_.add<CapsuleCollider>(0.5f, 2.0f);
    runner_.add<RigidBody>(RigidBody::Def{.kinematic = true});
    runner_.add<TriggerProbe>(journal_, "runner");
  }

  // "enter:V<i>@<step>" and "leave:V<i>@<step>" as the runner heard them.
  Journal run() {
    Journal timeline;
    for (int k = 1; k <= kSteps; ++k) {
      runner_.translate({0, 0, kMove});
      engine_.runFrame(Time::kFixedStep);
      for (const std::string& e : journal_) timeline.push_back(e.substr(e.find(':') + 1) + "@" + std::to_string(k));
      journal_.clear();
    }
    return timeline;
  }

  // The same timeline from the geometry: the capsule (z +-0.5) and a box (z +-0.5) overlap while
  // their centres are less than 1 apart.
  static Journal expected() {
    Journal timeline;
    std::vector<bool> inside(kVolumes, false);
    float z = kStart;
    for (int k = 1; k <= kSteps; ++k) {
      z += kMove;
      for (int v = 0; v < kVolumes; ++v) {
        const bool now = std::abs(z - kSpacing * static_cast<float>(v)) < 1.0f;
        if (now != inside[v])
          timeline.push_back(std::string(now ? "enter" : "leave") + ":V" + std::to_string(v) + "@" + std::to_string(k));
        inside[v] = now;
      }
    }
    return timeline;
  }

 private:
  static constexpr int kVolumes = 8;
  static constexpr float kSpacing = 4.0f;  // along z; the runner's gap past each box's far face differs
  static constexpr float kStart = -3.0f;
  static constexpr float kMove = 0.54f;    // per step
  static constexpr int kSteps = 70;
  Engine engine_;
  PhysicsWorld& world_ = PhysicsWorld::install(engine_);  // before any collider joins
  Journal journal_;
  Object& runner_ = engine_.createObject("Runner");
};

TEST(PhysicsTriggerTiming, LeavesComeInTheFirstStepClearOfTheVolumeWhateverElseIsInTheWorld) {
  const Journal expected = RunnerPass::expected();
  ASSERT_EQ(expected.size(), 16u);
  EXPECT_EQ(RunnerPass(false).run(), expected);
  EXPECT_EQ(RunnerPass(true).run(), expected);
}

TEST(PhysicsWorldOwnership, ALateWorldTakesInLiveCollidersAndMayGoBeforeTheEngine) {
  Journal journal;
  Engine engine;
  Object& volume = engine.createObject("Volume");
  volume.add<BoxCollider>(glm::vec3(2), glm::vec3(0.0f), true);
  volume.add<TriggerProbe>(journal, "volume");
  Object& r = engine.createObject("Runner");
  r.setTag("Player");
  r.add<CapsuleCollider>();
  r.add<RigidBody>(RigidBody::Def{.kinematic = true});
  {
    PhysicsWorld world(engine);  // owned here, made after the scene
    EXPECT_EQ(PhysicsWorld::of(engine), &world);
    engine.runFrame(Time::kFixedStep);
    EXPECT_EQ(journal, Journal{"volume:enter:Player"});
  }
  // The world is gone first: colliders are detached, frames and teardown still run.
  EXPECT_EQ(PhysicsWorld::of(engine), nullptr);
  EXPECT_FALSE(volume.get<Collider>()->inWorld());
  engine.runFrame(Time::kFixedStep);
  engine.destroy(r);
  engine.runFrame(Time::kFixedStep);
  EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
}  // namespace kelvora::physics_test
