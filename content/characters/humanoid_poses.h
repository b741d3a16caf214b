#pragma once
// Procedural poses for the humanoid skeleton of humanoid.h, as functions of the seconds spent in
// a state. Bones are indexed by HumanBone; each pose turns bones relative to their rest pose
// (angle conventions in pose.h: a leg swings forward with a negative x turn, a knee bends with a
// positive one). One-shot moves (kicks, punch, falls) settle into a held end pose; the others loop.
//
// The falls also move three effect bones after the skeleton's, when the animator has them
// (fall_effects.h): a flash at the point of impact, the camera's lens (a short shake) and a
// flash across the whole view.
#include "engine/anim/humanoid.h"
#include "engine/anim/pose.h"

namespace kelvora::humanoid_poses {

inline constexpr int kImpactFlash = HumanBoneCount;      // rest scale tiny; swells on impact
inline constexpr int kCameraShake = HumanBoneCount + 1;  // rest: the lens where it belongs
inline constexpr int kScreenFlash = HumanBoneCount + 2;  // rest: shrunk to nothing before the lens
inline constexpr float kScreenFlashGrowth = 1e6f;        // how much the fall scales it up

constexpr double kRunStrideSeconds = 0.6;  // one left-right cycle of the run
constexpr double kDanceLoopSeconds = 8;    // four two-second moves at 120 beats a minute

void ready(PoseWriter& p);        // standing ready at the start line, breathing
void run(PoseWriter& p);          // running cycle
void frontKick(PoseWriter& p);    // right-leg snap kick to the front
void sideKick(PoseWriter& p);     // left-leg kick out to the side
void spinKick(PoseWriter& p);     // a full turn with a right-leg back kick
void jumpKick(PoseWriter& p);     // a jump with a high right-leg kick
void punch(PoseWriter& p);        // right straight punch
void knockBack(PoseWriter& p);    // knocked back by a hurdle onto the track, in front of it
void fallLeft(PoseWriter& p);     // toppling off the left edge and dropping
void fallRight(PoseWriter& p);    // toppling off the right edge and dropping
void idle(PoseWriter& p);         // relaxed standing with a weight shift, looking around
void dance(PoseWriter& p);        // the end-of-level dance, looping every kDanceLoopSeconds

}  // namespace kelvora::humanoid_poses
