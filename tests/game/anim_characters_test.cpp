// The playable characters: built on the humanoid skeleton, clearly different, animated.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/characters/character_builder.h"
#include "content/characters/fall_effects.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace kelvora {
namespace {

// What a character looks like, as text: every piece's name and colour, and the head's height.
std::string signature(const Object& root) {
  std::string out;
  std::vector<const Object*> stack{&root};
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (auto* r = o->get<MeshRenderer>())
      out += o->name() + ":" + std::to_string(r->material->color.r) + "," + std::to_string(r->material->color.g) + ";";
    for (const Object* c : o->children()) stack.push_back(c);
  }
  return out + std::to_string(root.find("Hips/Spine/Head")->position().y);
}

TEST(Characters, EachBuildsAnAnimatedSkeletonAndLooksDifferent) {
  Engine engine;
  ASSERT_GE(content::characterCount(), 6);
  std::set<std::string> names, looks;
  for (int i = 0; i < content::characterCount(); ++i) {
    Object& c = content::buildCharacter(engine, i, nullptr);
    SCOPED_TRACE(c.name());
    EXPECT_EQ(c.name(), content::characterName(i));
    names.insert(std::string(content::characterName(i)));
    looks.insert(signature(c));
    for (const char* bone : {"Hips/Spine/Head", "Hips/Spine/LeftUpperArm/LeftLowerArm",
                             "Hips/Spine/RightUpperArm/RightLowerArm", "Hips/LeftUpperLeg/LeftLowerLeg",
                             "Hips/RightUpperLeg/RightLowerLeg"})
      EXPECT_NE(c.find(bone), nullptr) << bone;
    Animator* a = c.get<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->state(), "Waiting");
    EXPECT_TRUE(a->hasParameter("Kick_4"));
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(content::characterCount()));
  EXPECT_EQ(looks.size(), static_cast<size_t>(content::characterCount()));
  EXPECT_EQ(content::characterName(content::characterCount()), "");
  EXPECT_EQ(content::buildCharacter(engine, 99, nullptr).name(), content::characterName(0));
}

TEST(Characters, TheRunnerRunsWhenTheRunStartsAndStandsWhenHeld) {
  Engine engine;
  Object& player = engine.createObject("Player");
  Object& c = content::buildCharacter(engine, 0, &player);
  Object& leg = *c.find("Hips/LeftUpperLeg");
  auto& animator = *c.get<Animator>();
  animator.setBool("isGameStarted", true);
  std::set<int> legAngles;
  for (int i = 0; i < 40; ++i) {
    engine.runFrame(1.0 / 60);
    legAngles.insert(static_cast<int>(glm::degrees(glm::angle(leg.localRotation()))));
  }
  EXPECT_EQ(animator.state(), "Run");
  EXPECT_GT(legAngles.size(), 10u);  // the leg swings through many angles

  // Frozen game (revive panel): the pose stands still.
  engine.time().setTimeScale(0);
  const glm::quat held = leg.localRotation();
  for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60);
  EXPECT_EQ(leg.localRotation(), held);
}

// A hurdle throws the runner back with a short shake of the camera's lens and one flash of the
// view; afterwards the lens is back where it was and the body lies short of the hurdle.
TEST(Characters, AFallShakesTheLensOnceFlashesAndLeavesTheBodyBeforeTheHurdle) {
  Engine engine;
  Object& player = engine.createObject("Player");
  Object& c = content::buildCharacter(engine, 0, &player);
  Object& camera = engine.createObject("Main Camera");
  camera.setLocalPosition({0, 4, -9});
  Object& lens = engine.createObject("Lens", &camera);
  content::addFallEffects(engine, c, lens);
  Object* flash = lens.find("ScreenFlash");
  ASSERT_NE(flash, nullptr);
  auto& animator = *c.get<Animator>();
  animator.setBool("isGameStarted", true);
  for (int i = 0; i < 30; ++i) engine.runFrame(1.0 / 60);
  EXPECT_EQ(lens.localPosition(), glm::vec3(0.0f)) << "running does not shake";
  EXPECT_LT(flash->localScale().x, 1e-3f) << "no flash before a fall";

  animator.setBool("Falling", true);
  float shook = 0, flashed = 0;
  for (int i = 0; i < 60; ++i) {
    engine.runFrame(1.0 / 60);
    shook = std::max(shook, glm::length(lens.localPosition()));
    flashed = std::max(flashed, flash->localScale().x);
  }
  EXPECT_GT(shook, 0.05f);
  EXPECT_LT(shook, 0.5f) << "a short shake, not a jump";
  EXPECT_GT(flashed, 0.5f) << "the view flashed";
  EXPECT_LT(glm::length(lens.localPosition()), 1e-4f) << "the lens settles where it belongs";
  EXPECT_LT(flash->localScale().x, 1e-3f);
  // Every part of the body lies behind the runner's spot, the side away from the hurdle.
  for (const char* bone : {"Hips", "Hips/Spine/Head", "Hips/LeftUpperLeg/LeftLowerLeg", "Hips/RightUpperLeg/RightLowerLeg"})
    EXPECT_LT(c.find(bone)->position().z, player.position().z + 0.25f) << bone;
}

}  // namespace
}  // namespace kelvora
