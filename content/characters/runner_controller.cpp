#include "content/characters/runner_controller.h"

#include <string>
#include <vector>

#include "content/characters/humanoid_poses.h"

namespace kelvora::content {
namespace {

struct Entry {
  const char* trigger;  // the parameter that asks for the state
  const char* state;
  PoseFunction pose;
  double blendIn;       // seconds
};

}  // namespace

AnimatorController makeRunnerController() {
  namespace hp = humanoid_poses;
  // Priority order: each entry's transition also requires every earlier trigger to be false,
  // so whichever combination the game has set, exactly one state is asked for.
  const std::vector<Entry> entries = {
      {"EndDance", "EndDance", hp::dance, 0.4},
      {"Falling", "Falling", hp::knockBack, 0.1},
      {"FallingSide", "FallingSide", hp::fallLeft, 0.1},
      {"FallingRight", "FallingRight", hp::fallRight, 0.1},
      {"Idle", "Idle", hp::idle, 0.3},
      {"GameIsOn", "Waiting", hp::ready, 0.25},
      {"Kick_1", "Kick_1", hp::frontKick, 0.06},
      {"Kick_2", "Kick_2", hp::sideKick, 0.06},
      {"Kick_3", "Kick_3", hp::spinKick, 0.06},
      {"Kick_4", "Kick_4", hp::jumpKick, 0.06},
      {"Punch_1", "Punch_1", hp::punch, 0.06},
      {"isGameStarted", "Run", hp::run, 0.2},
      {"BacktoRun", "Run", hp::run, 0.2},
  };

  AnimatorController c;
  for (const Entry& e : entries) c.addParameter(e.trigger);
  c.addState("Waiting", hp::ready);
  for (const Entry& e : entries)
    if (std::string(e.state) != "Waiting" && std::string(e.state) != "Run") c.addState(e.state, e.pose);
  c.addState("Run", hp::run);
  c.defaultState = "Waiting";

  std::vector<AnimatorController::Condition> higher;
  for (const Entry& e : entries) {
    AnimatorController::Transition t;
    t.to = e.state;
    t.when = higher;
    t.when.push_back({e.trigger, true});
    t.blendSeconds = e.blendIn;
    c.addTransition(std::move(t));
    higher.push_back({e.trigger, false});
  }
  // A move whose parameter went false goes back to running, even before "BacktoRun" is set.
  for (const char* move : {"Kick_1", "Kick_2", "Kick_3", "Kick_4", "Punch_1"}) {
    AnimatorController::Transition t;
    t.from = move;
    t.to = "Run";
    t.when = {{move, false}};
    t.blendSeconds = 0.15;
    c.addTransition(std::move(t));
  }
  return c;
}

}  // namespace kelvora::content
