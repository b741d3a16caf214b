#pragma once
// Poses for a single object (bone 0: the animator's own object): the pops and wobbles of
// feedback signs and result stars. Pair them with AnimatorController::single and, for a sign
// that replays each time it is shown, Animator::restartOnEnable.
#include "engine/anim/pose.h"

namespace kelvora::feedback_poses {

void popIn(PoseWriter& p);   // scale 0 -> 1.25 -> 1 over 0.4 s, then held
void wobble(PoseWriter& p);  // a gentle endless tilt and breath about the rest pose
void shake(PoseWriter& p);   // a sideways shake of 12 local units (UI pixels) dying out over 0.5 s

}  // namespace kelvora::feedback_poses
