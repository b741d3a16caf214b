/*
 * Walks an object from target to target within its parent's x-y plane. The first frame picks the
 * starting target; later frames step toward it and, on arrival, take tar[i] and advance i, which
 * wraps to 0 after 3.
 */
#include "game/effects/move_particle.h"

#include "engine/core/engine.h"

namespace kelvora {

Object* MoveParticle::targetAt(int index) const {
  if (index < 0 || index > 3 || static_cast<size_t>(index) >= tar.size()) return nullptr;
  return tar[static_cast<size_t>(index)].get();
}

glm::vec2 MoveParticle::planePosition(const Object& target) const {
  glm::vec3 p = target.position();
  // A w of 1 makes the parent's translation count as well as its rotation and scale.
  if (const Object* parent = object().parent()) p = glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(p, 1));
  return {p.x, p.y};
}

void MoveParticle::onFirstFrame() { current_ = targetAt(i); }

void MoveParticle::onFrame() {
  const Object* target = current_.get();
  if (!target) return;  // fewer than four targets, or the target is gone
  const glm::vec2 goal = planePosition(*target);
  glm::vec2 at{object().localPosition().x, object().localPosition().y};
  const float distance = glm::length(goal - at);
  if (distance > stopDistance) {
    const float step = speed * static_cast<float>(engine().time().deltaTime());
    // At distance 0.5 a step of 0.8 lands on the goal instead of swinging past it.
    at = distance <= step ? goal : at + (goal - at) / distance * step;
    object().setLocalPosition({at.x, at.y, 0.0f});
  }
  if (glm::length(goal - at) < kArriveDistance) {
    current_ = targetAt(i);
    if (++i > 3) i = 0;
  }
}

}  // namespace kelvora
