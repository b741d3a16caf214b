#pragma once
// ParticleEmitter: a simple particle effect simulated on the CPU in world space (combo sparks,
// the run-start trail, the gift box burst). The renderer draws particles() as camera-facing
// quads; this file knows nothing of drawing.
//
// Simulated once per frame in the late-frame phase (after the emitter's object has moved) with
// the frame's scaled time x playbackSpeed, so a time scale of 0 freezes it. Random draws use
// the engine's Random, so a seeded run replays the same particles. Storage for maxParticles is
// reserved up front: nothing is allocated per frame once warmed.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace kelvora {

struct Particle {
  glm::vec3 position;  // world units
  glm::vec3 velocity;  // world units per second
  Color color;
  float size;          // world units, edge of the quad
  float age;           // seconds of simulated time
  float lifetime;      // seconds; the particle dies when age reaches it
};

struct FloatRange {
  float min = 0, max = 0;
};

class ParticleEmitter : public Component {
  KELVORA_COMPONENT(ParticleEmitter)

 public:
  enum class Shape {
    Point,   // from the object's position, in every direction
    Sphere,  // from inside a sphere of shapeRadius, outwards
    Cone,    // from a disc of shapeRadius, within coneAngle of the object's up axis
  };

  float rate = 20;                    // particles per second of simulated time while emitting
  Color startColor{1, 1, 1, 1};       // new particles take it; live ones keep theirs
  float playbackSpeed = 1;            // simulation speed multiplier
  FloatRange startSize{0.1f, 0.2f};
  FloatRange startSpeed{1, 2};
  FloatRange startLifetime{0.8f, 1.2f};
  Shape shape = Shape::Point;
  float shapeRadius = 0.5f;           // Sphere and Cone, world units
  float coneAngle = 25;               // degrees from the axis
  float gravityModifier = 0;          // multiples of 9.81 units/s^2 downwards

  void setEmitting(bool on) { emitting_ = on; }
  bool isEmitting() const { return emitting_; }
  // Emits `count` particles now (as many as fit under maxParticles).
  void burst(int count);
  // Emission on (as setEmitting(true)).
  void play();
  // Emission off and every live particle gone at once (setEmitting(false) lets them fade out).
  void stop();
  void clear() { particles_.clear(); }

  int maxParticles() const { return maxParticles_; }
  // Reserves storage; live particles beyond the new cap are dropped.
  void setMaxParticles(int count);

  const std::vector<Particle>& particles() const { return particles_; }

  void onCreate() override;
  void onLateFrame() override;
  void dumpState(nlohmann::json& out) const override;

  // Advances the simulation by `seconds` of simulated time (used by onLateFrame).
  void simulate(float seconds);

 private:
  void emitOne();

  std::vector<Particle> particles_;
  int maxParticles_ = 200;
  bool emitting_ = true;  // emitting from the start unless switched off
  float emitDebt_ = 0;  // fractional particles owed by the rate
};

}  // namespace kelvora
