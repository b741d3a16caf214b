/*
 * Builds the state machine description through chained calls: the add methods append to the public
 * vectors and return the same object, while single wraps one state in a fresh controller.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

namespace kelvora {

AnimatorController& AnimatorController::addParameter(std::string name) {
  if (std::find(parameters.begin(), parameters.end(), name) == parameters.end()) parameters.push_back(std::move(name));
  return *this;
}

AnimatorController& AnimatorController::addState(std::string name, PoseFunction pose) {
  states.push_back({std::move(name), std::move(pose)});
  return *this;
}

AnimatorController& AnimatorController::addTransition(Transition transition) {
  // Has to run before the move below empties transition; repeated names are fine, since
  // addParameter skips those already listed.
  for (const Condition& c : transition.when) addParameter(c.parameter);
  transitions.push_back(std::move(transition));
  return *this;
}

AnimatorController AnimatorController::single(std::string state, PoseFunction pose) {
  AnimatorController c;
  c.addState(std::move(state), std::move(pose));
  return c;
}

}  // namespace kelvora
