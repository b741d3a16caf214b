#pragma once
// Animator: runs an AnimatorController on a set of bones (child objects of a character, or
// just its own object). Game code drives it with named boolean parameters; the current state's
// pose function writes the bones every frame, with a short cross-fade after each transition.
//
// Frame phase: onLateFrame, after every onFrame, physics step and timed sequence of the frame
// has set its parameters. Counts scaled game time (the dance freezes with the game) unless
// useRealTime. A disabled animator holds its pose; its parameters can still be set.
// Start reading at Animator::update.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class Animator : public Component {
  KELVORA_COMPONENT(Animator)

 public:
  bool useRealTime = false;
  // Back to the default state, from its start, whenever the animator is enabled or its object
  // switched on (a feedback sign that replays its pop each time it is shown).
  bool restartOnEnable = false;

  // Starts the controller's default state (with a snap, no blend); parameters start false.
  void setController(AnimatorController controller);
  // The bones poses write, by index. Their local transforms now become the rest pose. Without
  // bones the animator's own object is bone 0.
  void setBones(const std::vector<Object*>& bones);

  // An unknown name is ignored by setBool and reads false.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  bool hasParameter(std::string_view name) const { return parameterIndex(name) >= 0; }

  std::string_view state() const;
  double stateTime() const { return stateTime_; }  // seconds in the current state
  bool isBlending() const { return blendLeft_ > 0; }
  // Jumps to a state at once, without a blend; an unknown name does nothing.
  void play(std::string_view state);

  // One step of `seconds`: transitions, then the pose written to the bones.
  void update(double seconds);

  void onEnable() override;
  void onFirstFrame() override;
  void onLateFrame() override;
  void dumpState(nlohmann::json& out) const override;
  bool dumpsWhileDisabled() const override { return true; }

 private:
  struct Rule {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<std::pair<int, bool>> when;
    double exitTime = 0;
    double blendSeconds = 0;
  };
  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;
  bool holds(const Rule& r) const;
  void enter(int state, double blendSeconds);
  void captureRest();
  void writeBones();

  AnimatorController controller_;
  std::vector<char> values_;
  std::vector<Rule> anyRules_, stateRules_;
  int state_ = -1;
  double stateTime_ = 0;
  double blendLeft_ = 0, blendSeconds_ = 0;
  std::vector<ObjectRef> bones_;
  bool ownObjectBone_ = true;
  Pose rest_, target_, from_, shown_;
};

}  // namespace kelvora
