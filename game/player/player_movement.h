#pragma once
// PlayerMovement: the runner's forward motion, its slow speed-up during the song, and steering
// that follows the horizontal movement of the first finger. There are no lanes: the runner can
// stand anywhere within `mapWidth` of the track's centre line.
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

}  // namespace kelvora
