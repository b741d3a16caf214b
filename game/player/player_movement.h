#pragma once
// PlayerMovement: the runner's forward motion, its slow speed-up during the song, and steering
// that follows the horizontal movement of the first finger. There are no lanes: the runner can
// stand anywhere within `mapWidth` of the track's centre line.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/input/input_state.h"

namespace kelvora {

class RigidBody;

class PlayerMovement : public Component {
  KELVORA_COMPONENT(PlayerMovement)

 public:
  static inline float TestingSpeed = 0;  // the speed published once per frame (run state)

  float speed = 0;           // world units per second; 27 from the first frame
  float mapWidth = 2;        // half-width of the steering range
  float positionX = 0;       // last lateral target (local x)
  float positionY = 0;       // the runner's local y at its first frame
  glm::vec3 newPosP{0.0f};   // current steering target (local)
  Touch initTouch{};         // last first-touch sample steering has seen; (0, 0) at creation
  bool touching = false;
  RigidBody* rb = nullptr;

  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  void steer(float dt);
};

// Interpolates two vectors by angle (direction) and linearly by length; t clamped to 0..1.
glm::vec3 slerpVector(const glm::vec3& from, const glm::vec3& to, float t);

// Steering, the one formula of it (the runner and autoplay's planner both use these). In each
// physics step of dt seconds whose first touch is Moved, with the finger dx pixels left of the
// last sample steering saw (dx > 0: moved left), the runner at local x goes the fraction
// steeringRate(TestingSpeed, dt) of the way (slerpVector) toward steeringTarget(x, dx, mapWidth);
// with dx = 0 it holds.
inline constexpr float kSteeringRate = 0.14f;       // fraction of the way per world unit run in the step
inline constexpr float kSteeringDeadPixels = 0.5f;  // pixels added to every movement of the finger

inline float steeringRate(float speed, float dt) { return speed * dt * kSteeringRate; }

// The lateral target (local x) for a finger movement of dx ≠ 0 pixels, within ±mapWidth.
inline float steeringTarget(float x, float dx, float mapWidth) {
  return std::clamp(dx > 0 ? x - (dx + kSteeringDeadPixels) : x + (kSteeringDeadPixels - dx), -mapWidth, mapWidth);
}

// The finger movement (pixels; the caller gives it the sign of `move`) with which a step of
// fraction `rate` moves the runner |move| world units, taking the step as a straight line and
// the target as unclamped. Below 0 when |move| is less than the dead pixels can give.
inline float steeringPixelsFor(float move, float rate) { return std::abs(move) / rate - kSteeringDeadPixels; }

}  // namespace kelvora
