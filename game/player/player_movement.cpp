/*
 * Moves the runner forward in each physics step of a live run and then steers it by the first
 * touch. onFrame copies speed to TestingSpeed, which the velocity, the speed-up limit and the
 * steering rate read, so a change of speed reaches them at the next frame. The forward step itself
 * uses speed directly.
 */
#include "game/player/player_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/run/tile_manager.h"

namespace kelvora {

glm::vec3 slerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(from), lb = glm::length(to);
  // A vector of almost no length has no direction to turn, so the blend is linear.
  if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
  const glm::vec3 a = from / la, b = to / lb;
  const float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  glm::vec3 dir;
  if (angle < 1e-5f) {
    // Here sin(angle) is close to 0, and dividing by it below would be unstable.
    dir = glm::normalize(a + (b - a) * t);
  } else if (std::abs(angle - 3.14159265f) < 1e-4f) {
    // Opposite directions: turn about any axis at right angles to them.
    glm::vec3 axis = glm::cross(a, glm::vec3(0, 1, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(a, glm::vec3(1, 0, 0));
    dir = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
  } else {
    const float s = std::sin(angle);
    dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
  }
  return dir * (la + (lb - la) * t);
}

void PlayerMovement::onFirstFrame() {
  speed = 27;
  rb = object().get<RigidBody>();
  positionX = 0;
  positionY = object().localPosition().y;
}

void PlayerMovement::onFrame() { TestingSpeed = speed; }

void PlayerMovement::onPhysicsStep() {
  if (PlayerManager::gameOver || !PlayerManager::isGameStarted) return;
  if (TileManager::timeFinished) {
    speed = 0;
    return;
  }
  if (PlayerController::GameisEnded) return;
  const float dt = static_cast<float>(engine().time().fixedDeltaTime());

  const glm::vec3 p = object().position();
  const glm::vec3 target = p + glm::vec3(0, 0, 1) * dt * speed;
  // At dt 0.02 and speed 27 this is 5.4, clamped to 1, so the full 0.54 units are taken.
  const float f = std::clamp(dt * speed * 10, 0.0f, 1.0f);
  object().setPosition(p + (target - p) * f);

  // dt * 50 is 1 at 50 steps a second, which makes the velocity equal TestingSpeed.
  if (rb) rb->setVelocity(object().forward() * TestingSpeed * dt * 50.0f);

  // Gains 0.1 per second, so going from 27 to 53 takes about 260 s.
  if (TestingSpeed < 53) speed += dt * 0.1f;

  steer(dt);
}

void PlayerMovement::steer(float dt) {
  const InputState& in = engine().input();
  if (in.touchCount() == 0) return;
  const Touch& t = in.touch(0);
  switch (t.phase) {
    case TouchPhase::Began:
      if (!touching) {
        touching = true;
        initTouch = t;
      }
      return;
    case TouchPhase::Ended:
      touching = false;
      return;
    case TouchPhase::Moved:
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
      return;
  }
  if (TileManager::timeFinished || PlayerController::GameisEnded) return;
  const float dx = initTouch.position.x - t.position.x;  // pixels; positive when the finger moved left
  const glm::vec3 lp = object().localPosition();
  if (dx != 0) {
    // From x = 0.5, a finger 10 pixels to the left gives 0.5 - 10.5 = -10, clamped to -2 when
    // mapWidth is 2.
    positionX = steeringTarget(lp.x, dx, mapWidth);
    newPosP = {positionX, positionY, object().position().z};
  } else {
    newPosP = lp;
  }
  object().setLocalPosition(slerpVector(lp, newPosP, steeringRate(TestingSpeed, dt)));
  // Makes dx the movement since the last sample, not since the touch began; a second physics step
  // on the same sample gets dx = 0 and holds.
  initTouch = t;
}

}  // namespace kelvora
