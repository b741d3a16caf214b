/*
 * Keeps live particles in one unordered vector and advances them each late frame. simulate ages,
 * removes and moves the existing ones first, then turns elapsed time into new particles through
 * emitDebt_, so a newcomer first moves on the next step. burst shares emitOne with that path but
 * ignores the emitting switch and the debt. Both callers check the cap, because emitOne itself
 * does not.
 */
#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace kelvora {
namespace {

constexpr float kGravity = 9.81f;  // units per second squared

// An empty or reversed range yields min without drawing, so fixed values leave the random sequence
// untouched.
float draw(Random& r, FloatRange range) {
  return range.max > range.min ? r.range(range.min, range.max) : range.min;
}

// A direction uniformly on the unit sphere.
glm::vec3 anyDirection(Random& r) {
  const float z = r.range(-1.0f, 1.0f);
  const float a = r.range(0.0f, 2 * std::numbers::pi_v<float>);
  const float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(a), s * std::sin(a), z};
}

}  // namespace

void ParticleEmitter::onCreate() {
  particles_.reserve(static_cast<size_t>(maxParticles_));
}

void ParticleEmitter::setMaxParticles(int count) {
  maxParticles_ = std::max(0, count);
  // Cuts from the tail, which is not strictly the newest because removal reorders the vector.
  if (particles_.size() > static_cast<size_t>(maxParticles_)) particles_.resize(static_cast<size_t>(maxParticles_));
  particles_.reserve(static_cast<size_t>(maxParticles_));
}

void ParticleEmitter::play() {
  emitting_ = true;
}

void ParticleEmitter::stop() {
  emitting_ = false;
  particles_.clear();
  emitDebt_ = 0;
}

void ParticleEmitter::burst(int count) {
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(maxParticles_); ++i) emitOne();
}

void ParticleEmitter::emitOne() {
  Random& r = engine().random();
  const Object& o = object();
  const glm::vec3 origin = o.position();
  glm::vec3 offset{0};
  glm::vec3 direction{0, 1, 0};
  switch (shape) {
    case Shape::Point: direction = anyDirection(r); break;
    case Shape::Sphere:
      direction = anyDirection(r);
      // Volume grows with the radius cubed, so the cube root spreads points evenly instead of
      // crowding the centre.
      offset = direction * (shapeRadius * std::cbrt(r.value()));
      break;
    case Shape::Cone: {
      // Around local +y: a tilt of up to coneAngle, a random heading about the axis.
      const float tilt = glm::radians(coneAngle) * std::sqrt(r.value());
      const float heading = r.range(0.0f, 2 * std::numbers::pi_v<float>);
      const glm::vec3 local{std::sin(tilt) * std::cos(heading), std::cos(tilt), std::sin(tilt) * std::sin(heading)};
      // The square root evens out the disc by area. Reusing heading makes each particle lean
      // outwards from its own side of the disc.
      const float radius = shapeRadius * std::sqrt(r.value());
      const glm::quat rot = o.rotation();
      direction = rot * local;
      offset = rot * glm::vec3(radius * std::cos(heading), 0, radius * std::sin(heading));
      break;
    }
  }
  Particle p;
  p.position = origin + offset;
  p.velocity = direction * draw(r, startSpeed);
  p.color = startColor;
  p.size = draw(r, startSize);
  p.age = 0;
  p.lifetime = std::max(1e-3f, draw(r, startLifetime));
  particles_.push_back(p);
}

void ParticleEmitter::onLateFrame() {
  simulate(static_cast<float>(engine().time().deltaTime()) * std::max(0.0f, playbackSpeed));
}

void ParticleEmitter::simulate(float seconds) {
  // Written negated so that NaN is rejected along with zero and negative steps; a paused emitter
  // keeps its debt.
  if (!(seconds > 0)) return;
  const glm::vec3 pull{0, -kGravity * gravityModifier * seconds, 0};
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // Order does not matter to the renderer: fill the hole with the last one.
      p = particles_.back();
      // The index stays put, so the particle moved into the hole is aged in this same pass.
      particles_.pop_back();
      continue;
    }
    p.velocity += pull;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (!emitting_ || rate <= 0) {
    emitDebt_ = 0;
    return;
  }
  // At rate 20 a 0.12 s step owes 2.4: two are emitted and 0.4 carries over. The cap bounds the
  // loop after a very long step.
  emitDebt_ = std::min(emitDebt_ + rate * seconds, static_cast<float>(maxParticles_) + 1);
  while (emitDebt_ >= 1) {
    emitDebt_ -= 1;
    // With no room the debt is still spent, so no backlog bursts out when space frees up.
    if (particles_.size() >= static_cast<size_t>(maxParticles_)) continue;
    emitOne();
  }
}

void ParticleEmitter::dumpState(nlohmann::json& out) const {
  out["particles"] = {{"emitting", emitting_},
                      {"startColor", {startColor.r, startColor.g, startColor.b, startColor.a}},
                      {"playbackSpeed", playbackSpeed},
                      {"count", particles_.size()}};
}

}  // namespace kelvora
