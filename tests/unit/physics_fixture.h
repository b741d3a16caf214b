#pragma once
// Shared set-up of the physics tests: an engine with an installed world, builders for the
// objects a track uses, and a probe that records trigger events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace kelvora::physics_test {

// Records "label:enter:<other's tag>" / "label:leave:<other's tag>", and where its object was.
class TriggerProbe : public Component {
  KELVORA_COMPONENT(TriggerProbe)

 public:
  TriggerProbe(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void onTriggerEntered(Collider& other) override { note("enter", other); }
  void onTriggerLeft(Collider& other) override { note("leave", other); }
  std::vector<glm::vec3> positions;  // this object's position at each event
  std::vector<Collider*> others;

 private:
  void note(const char* what, Collider& other) {
    journal_.push_back(label_ + ":" + what + ":" + other.object().tag());
    positions.push_back(object().position());
    others.push_back(&other);
  }
  std::vector<std::string>& journal_;
  std::string label_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::install(engine);
  std::vector<std::string> journal;

  // One frame of exactly one physics step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.runFrame(Time::kFixedStep);
  }

  Object& staticBox(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger,
                    const std::string& tag = "Untagged") {
    Object& o = engine.createObject(name);
    o.setTag(tag);
    o.setLocalPosition(at);
    o.add<BoxCollider>(size, glm::vec3(0.0f), trigger);
    return o;
  }

  // The runner: a kinematic capsule standing on its origin's height, moved by its transform.
  Object& runner(const glm::vec3& at) {
    Object& o = engine.createObject("Runner");
    o.setTag("Player");
    o.setLocalPosition(at);
    o.add<CapsuleCollider>(0.5f, 2.0f);
    o.add<RigidBody>(RigidBody::Def{.kinematic = true});
    return o;
  }

  Object& dynamicSphere(const std::string& name, const glm::vec3& at, RigidBody::Def def = {}) {
    Object& o = engine.createObject(name);
    o.setLocalPosition(at);
    o.add<SphereCollider>(0.5f);
    o.add<RigidBody>(def);
    return o;
  }
};

}  // namespace kelvora::physics_test
