// Run start: the first tap starts the run, the tap after a revival restarts it; loose scenery
// comes to rest on the track.
#include <gtest/gtest.h>

#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/run/drop.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// The run-start watcher with its prompt, particles, diamonds panel and a character's animator.
class RunStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    engine.provide<PrefsStore>(&prefs.store);
    engine.createObject("SwipeManager").add<SwipeManager>();
    prompt = &engine.createObject("StartingText");
    panel = &engine.createObject("DiamondPanel");
    sparks = &engine.createObject("StartParticle").add<ParticleEmitter>();
    runner = &animatorWith(engine.createObject("Runner"), {"isGameStarted", "GameIsOn"});
    pm = &engine.createObject("PlayerManager").add<PlayerManager>();
    pm->startingText = prompt;
    pm->StartParticle = sparks;
    pm->DiamondPanel = panel;
    pm->animator_2 = {runner};
  }
  void TearDown() override { resetRunState(); }

  void frame(const std::vector<Touch>& touches = {}) {
    engine.input().beginFrame();
    for (const Touch& t : touches) engine.input().addTouch(t);
    engine.runFrame(1.0 / 60);
  }
  void tap() {
    frame({{0, {360, 300}, {}, TouchPhase::Began}});
    frame({{0, {360, 300}, {}, TouchPhase::Ended}});
  }

  TempPrefs prefs{"start"};
  Engine engine;
  Object* prompt = nullptr;
  Object* panel = nullptr;
  ParticleEmitter* sparks = nullptr;
  Animator* runner = nullptr;
  PlayerManager* pm = nullptr;
};

TEST_F(RunStartTest, TheFirstTapStartsTheRunAndLaterTapsChangeNothing) {
  PlayerManager::startTime = PlayerManager::gameOver = PlayerManager::isGameStarted = true;  // a finished level
  engine.time().setTimeScale(0.5);
  frame();
  EXPECT_FALSE(PlayerManager::startTime);
  EXPECT_FALSE(PlayerManager::gameOver);
  EXPECT_FALSE(PlayerManager::isGameStarted);
  EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
  EXPECT_FALSE(sparks->isEmitting());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(prompt->activeSelf());
  frame();
  EXPECT_FALSE(PlayerManager::isGameStarted) << "no tap, no start";

  tap();
  EXPECT_TRUE(PlayerManager::startTime);
  EXPECT_TRUE(PlayerManager::isGameStarted);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_TRUE(sparks->isEmitting());
  EXPECT_TRUE(runner->getBool("isGameStarted"));
  EXPECT_FALSE(runner->getBool("GameIsOn"));
  EXPECT_EQ(PlayerManager::check, 0) << "a fresh run is no restart";

  // Whatever changed since, a later tap leaves it alone.
  runner->setBool("GameIsOn", true);
  prompt->setActive(true);
  sparks->setEmitting(false);
  tap();
  EXPECT_TRUE(runner->getBool("GameIsOn"));
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_FALSE(sparks->isEmitting());
  EXPECT_EQ(PlayerManager::check, 0);
}

TEST_F(RunStartTest, TheTapAfterARevivalRestartsTheRunOnce) {
  frame();
  tap();
  // The revival: the run counts as not started, the prompt comes back while Revived is up.
  PlayerManager::isGameStarted = PlayerManager::startTime = false;
  Revive::Revived = Revive::playerIsRevived = true;
  TileManager::RevinProgress = true;
  frame();
  EXPECT_TRUE(prompt->activeSelf());
  Revive::Revived = false;
  frame();
  EXPECT_EQ(PlayerManager::check, 0);
  EXPECT_TRUE(TileManager::RevinProgress);

  tap();
  EXPECT_EQ(PlayerManager::check, 1);
  EXPECT_FALSE(Revive::playerIsRevived);
  EXPECT_FALSE(TileManager::RevinProgress);
  EXPECT_TRUE(PlayerManager::isGameStarted);
  EXPECT_TRUE(PlayerManager::startTime);
  EXPECT_FALSE(prompt->activeSelf());
  tap();
  EXPECT_EQ(PlayerManager::check, 1) << "raised once";
}

// In the real level scene the level controller applies the revival in the frame after the
// video; the run-start watcher must still see it and bring the prompt back.
class RunStartLevelTest : public LevelFixture {};

TEST_F(RunStartLevelTest, ARevivalBringsThePromptBackAndTheNextTapRunsOn) {
  open();
  auto tapFrame = [this](TouchPhase phase) {
    engine.input().beginFrame();
    engine.input().addTouch({0, {360, 300}, {}, phase});
    frames(1);
    engine.input().beginFrame();
  };
  frames(1);
  tapFrame(TouchPhase::Began);
  tapFrame(TouchPhase::Ended);
  ASSERT_TRUE(PlayerManager::isGameStarted);
  Object* prompt = engine.find("Canvas/GamePanel/StartingText");
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->activeSelf());

  // A fall whose revive video was watched to the end.
  PlayerController::GameisEnded = PlayerController::thisisENd = true;
  TileManager::gameOver = true;
  Revive* revive = engine.find("Canvas/RevivePanel")->get<Revive>();
  ASSERT_NE(revive, nullptr);
  revive->YouareRevived();
  frames(1);
  EXPECT_FALSE(Revive::Revived) << "the revival was applied";
  EXPECT_FALSE(PlayerManager::isGameStarted);
  EXPECT_FALSE(PlayerController::GameisEnded);
  EXPECT_TRUE(prompt->activeSelf());

  const float z = runner->position().z;
  frames(10);
  EXPECT_FLOAT_EQ(runner->position().z, z) << "the runner waits for the tap";
  tapFrame(TouchPhase::Began);
  tapFrame(TouchPhase::Ended);
  EXPECT_TRUE(PlayerManager::isGameStarted);
  EXPECT_FALSE(TileManager::RevinProgress);
  EXPECT_FALSE(prompt->activeSelf());
  frames(10);
  EXPECT_GT(runner->position().z, z + 1.0f);
}

TEST(Drop, ComesToRestOnTheTrackSurfaceOnly) {
  struct Case {
    const char* tag;
    float height;  // dropped from; from 9 it falls 0.25 units in its last step before contact
    bool stops;
  };
  for (const Case c : {Case{"Tile", 2, true}, Case{"Tile", 9, true}, Case{"Obstacle", 2, false},
                       Case{"Untagged", 2, false}}) {
    SCOPED_TRACE(::testing::Message() << c.tag << " from " << c.height);
    Engine engine;
    PhysicsWorld::install(engine);
    Object& floor = engine.createObject("Floor");
    floor.setTag(c.tag);
    floor.add<BoxCollider>(glm::vec3(10, 1, 10));
    Object& crate = engine.createObject("Crate");
    crate.setLocalPosition({0, c.height, 0});
    crate.setLocalScale(glm::vec3(0.5f));  // as the level's crates: half a unit high
    auto& body = crate.add<RigidBody>();
    crate.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true);
    crate.add<drop>().rb = &body;
    body.setAngularVelocity({0, 3, 0});
    for (int i = 0; i < 80; ++i) engine.runFrame(Time::kFixedStep);
    const glm::vec3 at = crate.position();
    const glm::quat turned = crate.rotation();
    for (int i = 0; i < 40; ++i) engine.runFrame(Time::kFixedStep);
    if (c.stops) {
      EXPECT_NEAR(at.y, 0.5f + 0.25f, 1e-3f) << "on the floor's top, half its height up";
      EXPECT_LT(glm::distance(crate.position(), at), 1e-4f);
      EXPECT_GT(std::abs(glm::dot(crate.rotation(), turned)), 0.99999f);
      EXPECT_EQ(body.constraints(), RigidBody::FreezeAll);
    } else {
      EXPECT_LT(crate.position().y, at.y - 1.0f);
      EXPECT_EQ(body.constraints(), RigidBody::FreezeNone);
    }
  }
}

}  // namespace
}  // namespace kelvora::testing
