#pragma once
// AnimatorController: the description of a state machine an Animator runs: named boolean
// parameters, states each with a pose function, and transitions between them.
//
// A transition fires when all of its conditions hold (parameter == value), after its exit
// time in the state it leaves, and when it leads somewhere else than the current state. Each
// frame the animator tries the from-any-state transitions first, then those of the current
// state, each list in the order added; at most one fires per frame.
#include <string>
#include <vector>

#include "engine/anim/pose.h"

namespace kelvora {

struct AnimatorController {
  struct Condition {
    std::string parameter;
    bool value = true;
  };
  struct Transition {
    std::string from;                 // empty: from any state
    std::string to;
    std::vector<Condition> when;      // all must hold; empty: always
    double exitTime = 0;              // seconds in `from` before it may fire
    double blendSeconds = 0.15;       // cross-fade from the pose shown to the new state's
  };
  struct State {
    std::string name;
    PoseFunction pose;                // may be empty: the rest pose
  };

  std::vector<std::string> parameters;  // parameters named in conditions are added too
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;             // empty: the first state

  AnimatorController& addParameter(std::string name);
  AnimatorController& addState(std::string name, PoseFunction pose = {});
  AnimatorController& addTransition(Transition transition);

  // One state and nothing else: for objects that only play one motion while enabled.
  static AnimatorController single(std::string state, PoseFunction pose);
};

}  // namespace kelvora
