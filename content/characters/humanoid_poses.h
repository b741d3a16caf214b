#pragma once
// Procedural poses for the humanoid skeleton of humanoid.h, as functions of the seconds spent in
// a state. Bones are indexed by HumanBone; each pose turns bones relative to their rest pose
// (angle conventions in pose.h: a leg swings forward with a negative x turn, a knee bends with a
// positive one). One-shot moves (kicks, punch, falls) settle into a held end pose; the others loop.
#include "engine/anim/pose.h"

namespace kelvora::humanoid_poses {

constexpr double kRunStrideSeconds = 0.6;  // one left-right cycle of the run
constexpr double kDanceLoopSeconds = 8;    // four two-second moves at 120 beats a minute

void ready(PoseWriter& p);        // standing ready at the start line, breathing
void run(PoseWriter& p);          // running cycle
void frontKick(PoseWriter& p);    // right-leg snap kick to the front
void sideKick(PoseWriter& p);     // left-leg kick out to the side
void spinKick(PoseWriter& p);     // a full turn with a right-leg back kick
void jumpKick(PoseWriter& p);     // a jump with a high right-leg kick
void punch(PoseWriter& p);        // right straight punch
void fallForward(PoseWriter& p);  // tripping forward flat onto the track
void fallLeft(PoseWriter& p);     // toppling off the left edge and dropping
void fallRight(PoseWriter& p);    // toppling off the right edge and dropping
void idle(PoseWriter& p);         // relaxed standing with a weight shift, looking around
void dance(PoseWriter& p);        // the end-of-level dance, looping every kDanceLoopSeconds

}  // namespace kelvora::humanoid_poses
