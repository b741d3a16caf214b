/*
 * Resolves a controller's names to indices once, then steps a small state machine that poses
 * bones. Each update picks at most one transition, advances the state's clock, builds a target
 * pose from the rest pose, blends if a fade is running and writes the result to the bones.
 * `shown_` holds the last pose produced and is where the next fade starts.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace kelvora {

void Animator::setController(AnimatorController controller) {
  controller_ = std::move(controller);
  values_.assign(controller_.parameters.size(), 0);
  anyRules_.clear();
  stateRules_.clear();
  for (const auto& t : controller_.transitions) {
    Rule r;
    r.from = t.from.empty() ? -1 : stateIndex(t.from);
    r.to = stateIndex(t.to);
    if (r.to < 0 || (!t.from.empty() && r.from < 0)) continue;  // names no state: never fires
    // An unknown parameter is kept as -1, which holds() refuses; dropping the condition would let
    // the rule fire without it.
    for (const auto& c : t.when) r.when.emplace_back(parameterIndex(c.parameter), c.value);
    r.exitTime = t.exitTime;
    r.blendSeconds = t.blendSeconds;
    (r.from < 0 ? anyRules_ : stateRules_).push_back(std::move(r));
  }
  state_ = -1;
  if (!controller_.states.empty()) {
    // An unknown default name gives -1, which is raised to 0, the first state.
    const int first = controller_.defaultState.empty() ? 0 : std::max(0, stateIndex(controller_.defaultState));
    enter(first, 0);
  }
}

void Animator::setBones(const std::vector<Object*>& bones) {
  bones_.clear();
  for (Object* b : bones) bones_.emplace_back(b);
  // From here on the given list is used as it stands, even if empty; the animator's own object is
  // no longer added.
  ownObjectBone_ = false;
  captureRest();
}

void Animator::captureRest() {
  if (ownObjectBone_ && bones_.empty()) bones_.emplace_back(&object());
  rest_.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i)
    if (Object* o = bones_[i].get()) rest_[i] = {o->localPosition(), o->localRotation(), o->localScale()};
  // All working poses restart at rest, so a later fade cannot start from a pose sized for other
  // bones.
  target_ = rest_;
  from_ = rest_;
  shown_ = rest_;
}

int Animator::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < controller_.parameters.size(); ++i)
    if (controller_.parameters[i] == name) return static_cast<int>(i);
  return -1;
}

int Animator::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < controller_.states.size(); ++i)
    if (controller_.states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  const int i = parameterIndex(name);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::getBool(std::string_view name) const {
  const int i = parameterIndex(name);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

std::string_view Animator::state() const {
  return state_ >= 0 ? std::string_view(controller_.states[static_cast<size_t>(state_)].name) : std::string_view();
}

void Animator::play(std::string_view name) {
  const int s = stateIndex(name);
  if (s >= 0) enter(s, 0);
}

void Animator::enter(int state, double blendSeconds) {
  state_ = state;
  stateTime_ = 0;
  // Fade from whatever is on screen now, even a half-finished blend.
  from_ = shown_;
  blendSeconds_ = blendLeft_ = std::max(0.0, blendSeconds);
}

bool Animator::holds(const Rule& r) const {
  // Refusing the current state stops an any-state rule from restarting it every update while its
  // conditions hold. The tolerance absorbs rounding in summed frame times: 0.4999999999 passes an
  // exit time of 0.5.
  if (r.to == state_ || stateTime_ + 1e-9 < r.exitTime) return false;
  for (auto [param, value] : r.when)
    if (param < 0 || (values_[static_cast<size_t>(param)] != 0) != value) return false;
  return true;
}

void Animator::update(double seconds) {
  if (state_ < 0) return;
  // Covers an update() made before the first frame.
  if (rest_.empty() && ownObjectBone_) captureRest();
  const Rule* fired = nullptr;
  // Any-state rules go first, and within each list the earliest match wins.
  for (const Rule& r : anyRules_)
    if (holds(r)) {
      fired = &r;
      break;
    }
  if (!fired)
    for (const Rule& r : stateRules_)
      if (r.from == state_ && holds(r)) {
        fired = &r;
        break;
      }
  if (fired) enter(fired->to, fired->blendSeconds);

  stateTime_ += seconds;
  // Starting from rest each time means bones the pose function leaves alone return to rest instead
  // of keeping old values.
  target_ = rest_;
  if (const PoseFunction& pose = controller_.states[static_cast<size_t>(state_)].pose) {
    PoseWriter writer(rest_, target_, stateTime_);
    pose(writer);
  }
  if (blendLeft_ > 0) {
    blendLeft_ = std::max(0.0, blendLeft_ - seconds);
    // Blend time left cannot exceed `blendSeconds_`, so this divides by a positive number. A 0.2 s
    // fade after a 0.05 s step has 0.15 left: t is 0.25 and the eased weight about 0.156.
    const float t = static_cast<float>(1 - blendLeft_ / blendSeconds_);
    blendPoses(from_, target_, t * t * (3 - 2 * t), shown_);
  } else {
    shown_ = target_;
  }
  writeBones();
}

void Animator::writeBones() {
  for (size_t i = 0; i < bones_.size() && i < shown_.size(); ++i)
    if (Object* o = bones_[i].get()) {
      o->setLocalPosition(shown_[i].position);
      o->setLocalRotation(shown_[i].rotation);
      o->setLocalScale(shown_[i].scale);
    }
}

void Animator::onEnable() {
  if (!restartOnEnable || controller_.states.empty()) return;
  const int first = controller_.defaultState.empty() ? 0 : std::max(0, stateIndex(controller_.defaultState));
  // Only the state restarts; parameters keep their values, so a transition may fire on the next
  // update.
  enter(first, 0);
}

void Animator::onFirstFrame() {
  // Keeps a rest pose already captured by setBones(), even if the bones have moved since.
  if (rest_.empty()) captureRest();
}

void Animator::onLateFrame() {
  const Time& t = engine().time();
  update(useRealTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::dumpState(nlohmann::json& out) const {
  nlohmann::json on = nlohmann::json::array();
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i]) on.push_back(controller_.parameters[i]);
  out["animator"] = {{"enabled", enabled()}, {"state", state()}, {"true", std::move(on)}};
}

}  // namespace kelvora
