#pragma once
// EngineSystem: a subsystem that the frame calls at fixed points (physics world, UI pointer
// routing, audio pump, renderer). Systems are called by their order(), lowest first, and those
// of equal order in the order they were added (Engine::addSystem); where each point falls in
// the frame is written in Engine::runFrame.
namespace kelvora {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Read once, when the system is added. 0 for most; see input_state.h for the producers of
  // the first touch.
  virtual int order() const { return 0; }
  // After input is polled, before any component hook of the frame.
  virtual void afterInput(Engine&) {}
  // One fixed step of `dt` seconds of game time, after the components' onPhysicsStep.
  virtual void physicsStep(Engine&, double dt) {}
  // After onLateFrame and deferred destruction.
  virtual void render(Engine&) {}
  // Right after a scene switch has built and woken the new scene.
  virtual void sceneLoaded(Engine&) {}
};

}  // namespace kelvora
