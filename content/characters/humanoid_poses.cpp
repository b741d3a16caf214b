#include "content/characters/humanoid_poses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/anim/humanoid.h"

namespace kelvora::humanoid_poses {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A strike: up over 0.15 s, held to 0.3 s, back to 0 by 0.5 s (the cue ends the move by then).
float strike(float t) { return smooth(0.0f, 0.15f, t) * (1 - smooth(0.3f, 0.5f, t)); }

float wave(float t, float period, float phase = 0) { return std::sin(kTau * (t / period + phase)); }

float hipHeight(const PoseWriter& p) { return p.rest(Hips).position.y; }

// The legs and arms of a light fighting stance, scaled by w.
void stance(PoseWriter& p, float w) {
  p.turn(LeftUpperLeg, {-15 * w, 0, 0});
  p.turn(LeftLowerLeg, {25 * w, 0, 0});
  p.turn(RightUpperLeg, {-5 * w, 0, 0});
  p.turn(RightLowerLeg, {20 * w, 0, 0});
  p.shift(Hips, {0, -0.05f * w, 0});
}

void guard(PoseWriter& p, int upper, int lower, float w) {
  p.turn(upper, {-45 * w, 0, 0});
  p.turn(lower, {-110 * w, 0, 0});
}

// A dance move as turns (degrees) per bone and a shift of the hips, so moves can be mixed.
struct Frame {
  std::array<glm::vec3, HumanBoneCount> turn{};
  glm::vec3 hips{0};
};

Frame mix(const Frame& a, const Frame& b, float w) {
  Frame out;
  for (size_t i = 0; i < out.turn.size(); ++i) out.turn[i] = glm::mix(a.turn[i], b.turn[i], w);
  out.hips = glm::mix(a.hips, b.hips, w);
  return out;
}

// Knees give on every beat (0.5 s) in every move.
void bounce(Frame& f, float t) {
  const float b = std::abs(std::sin(kTau * t));  // twice a second
  f.turn[LeftUpperLeg].x += -12 * b;
  f.turn[RightUpperLeg].x += -12 * b;
  f.turn[LeftLowerLeg].x += 24 * b;
  f.turn[RightLowerLeg].x += 24 * b;
  f.hips.y += -0.06f * b;
}

Frame waveOverhead(float t) {  // arms sweep above the head while the hips sway
  Frame f;
  const float sway = wave(t, 2);
  f.hips = {0.08f * sway, 0, 0};
  f.turn[Hips] = {0, 0, 8 * sway};
  f.turn[Spine] = {0, 0, -12 * sway};
  f.turn[LeftUpperArm] = {0, 0, -150 - 20 * wave(t, 1)};
  f.turn[RightUpperArm] = {0, 0, 150 + 20 * wave(t, 1, 0.5f)};
  f.turn[LeftLowerArm] = {0, 0, -25 * wave(t, 1)};
  f.turn[RightLowerArm] = {0, 0, 25 * wave(t, 1, 0.5f)};
  f.turn[Head] = {0, 0, 10 * sway};
  return f;
}

Frame armPump(float t) {  // fists pumped up and down on the beat, leaning in
  Frame f;
  const float beat = wave(t, 0.5f);
  f.turn[Spine] = {12 + 6 * beat, 0, 0};
  f.turn[LeftUpperArm] = {-60, 0, -60 - 45 * beat};
  f.turn[RightUpperArm] = {-60, 0, 60 + 45 * beat};
  f.turn[LeftLowerArm] = {-90, 0, 0};
  f.turn[RightLowerArm] = {-90, 0, 0};
  f.turn[Head] = {-10 * beat, 0, 0};
  f.turn[LeftUpperLeg] = {-20 * std::max(0.0f, wave(t, 1)), 0, 0};
  f.turn[RightUpperLeg] = {-20 * std::max(0.0f, -wave(t, 1)), 0, 0};
  return f;
}

Frame twist(float t) {  // hips twist one way, shoulders the other, arms out and bent
  Frame f;
  const float s = wave(t, 1);
  f.turn[Hips] = {0, 30 * s, 0};
  f.turn[Spine] = {5, -50 * s, 0};
  f.turn[LeftUpperArm] = {0, 0, -85};
  f.turn[RightUpperArm] = {0, 0, 85};
  f.turn[LeftLowerArm] = {-80 - 20 * s, 0, 0};
  f.turn[RightLowerArm] = {-80 + 20 * s, 0, 0};
  f.turn[Head] = {0, 20 * s, 0};
  return f;
}

Frame point(float t) {  // right hand points up across, then down across, left hand on the hip
  Frame f;
  const float beat = smooth(-1, 1, wave(t, 1));  // up for half a second, down for the next
  f.turn[RightUpperArm] = {-40 - 120 * beat, 0, 30 + 20 * beat};
  f.turn[RightLowerArm] = {-10, 0, 0};
  f.turn[LeftUpperArm] = {0, 0, -40};
  f.turn[LeftLowerArm] = {-110, 0, 0};
  f.turn[Hips] = {0, 0, 10 * wave(t, 2)};
  f.hips = {0.06f * wave(t, 2), 0, 0};
  f.turn[Spine] = {0, 0, -8 * wave(t, 2)};
  f.turn[Head] = {-15 * beat, 0, 0};
  return f;
}

}  // namespace

void ready(PoseWriter& p) {
  const float t = static_cast<float>(p.time());
  const float breath = wave(t, 3);
  p.turn(Spine, {4 + 2 * breath, 0, 0});
  p.turn(Head, {-3 - 1.5f * breath, 0, 0});
  p.turn(LeftUpperArm, {-5, 0, -10 - breath});
  p.turn(RightUpperArm, {-5, 0, 10 + breath});
  p.turn(LeftLowerArm, {-20, 0, 0});
  p.turn(RightLowerArm, {-20, 0, 0});
  p.turn(LeftUpperLeg, {-6, 0, -3});
  p.turn(RightUpperLeg, {-6, 0, 3});
  p.turn(LeftLowerLeg, {10, 0, 0});
  p.turn(RightLowerLeg, {10, 0, 0});
  p.shift(Hips, {0, -0.02f + 0.008f * breath, 0});
}

void run(PoseWriter& p) {
  const float ph = kTau * static_cast<float>(p.time() / kRunStrideSeconds);
  const float s = std::sin(ph), c = std::cos(ph);
  p.turn(LeftUpperLeg, {-40 * s, 0, 0});
  p.turn(RightUpperLeg, {40 * s, 0, 0});
  // The knee folds most while its leg swings through.
  p.turn(LeftLowerLeg, {15 + 70 * std::max(0.0f, c), 0, 0});
  p.turn(RightLowerLeg, {15 + 70 * std::max(0.0f, -c), 0, 0});
  p.turn(LeftUpperArm, {45 * s, 0, -8});
  p.turn(RightUpperArm, {-45 * s, 0, 8});
  p.turn(LeftLowerArm, {-80 - 10 * s, 0, 0});
  p.turn(RightLowerArm, {-80 + 10 * s, 0, 0});
  p.turn(Hips, {0, 10 * s, 0});
  p.turn(Spine, {14, -16 * s, 0});
  p.turn(Head, {-8, 6 * s, 0});
  p.shift(Hips, {0, 0.05f * std::abs(c) - 0.04f, 0});
}

void frontKick(PoseWriter& p) {
  const float t = static_cast<float>(p.time()), e = strike(t);
  const float snap = smooth(0.08f, 0.18f, t);  // the knee chambers, then the leg snaps out
  stance(p, 1 - e);
  p.turn(RightUpperLeg, {-95 * e, 0, 0});
  p.turn(RightLowerLeg, {95 * (1 - snap) * e + 5, 0, 0});
  p.turn(LeftLowerLeg, {15, 0, 0});
  p.turn(Spine, {-12 * e, 0, 0});
  guard(p, LeftUpperArm, LeftLowerArm, 1);
  guard(p, RightUpperArm, RightLowerArm, 1 - 0.5f * e);
  p.turn(RightUpperArm, {-45 + 60 * e, 0, 15 * e});  // the right arm swings back for balance
}

void sideKick(PoseWriter& p) {
  const float t = static_cast<float>(p.time()), e = strike(t);
  stance(p, 1 - e);
  p.turn(LeftUpperLeg, {-10 * e, 0, -85 * e});
  p.turn(LeftLowerLeg, {40 * (1 - smooth(0.08f, 0.2f, t)) * e, 0, 0});
  p.turn(RightLowerLeg, {20 * e, 0, 0});
  p.turn(Hips, {0, 0, -10 * e});
  p.turn(Spine, {0, 0, -28 * e});
  p.turn(LeftUpperArm, {0, 0, -70 * e});
  guard(p, RightUpperArm, RightLowerArm, 1);
  p.turn(Head, {0, 0, 20 * e});
}

void spinKick(PoseWriter& p) {
  const float t = static_cast<float>(p.time()), e = strike(t);
  stance(p, 1 - e);
  p.turn(Hips, {0, 360 * smooth(0.0f, 0.4f, t), 0});  // a whole turn, ending facing ahead
  p.turn(Spine, {30 * e, 0, 0});
  p.turn(RightUpperLeg, {75 * e, 0, 0});
  p.turn(RightLowerLeg, {10 * e, 0, 0});
  p.turn(LeftLowerLeg, {25 * e, 0, 0});
  p.turn(LeftUpperArm, {0, 0, -65 * e});
  p.turn(RightUpperArm, {0, 0, 65 * e});
  p.turn(Head, {-35 * e, 0, 0});
}

void jumpKick(PoseWriter& p) {
  const float t = static_cast<float>(p.time()), e = strike(t);
  const float air = std::sin(std::numbers::pi_v<float> * std::clamp(t / 0.5f, 0.0f, 1.0f));
  p.shift(Hips, {0, 0.4f * air, 0});
  p.turn(RightUpperLeg, {-125 * e, 0, 0});
  p.turn(RightLowerLeg, {5, 0, 0});
  p.turn(LeftUpperLeg, {-35 * e, 0, 0});
  p.turn(LeftLowerLeg, {100 * e, 0, 0});
  p.turn(Spine, {15 * e, 0, 0});
  p.turn(RightUpperArm, {-120 * e, 0, 10 * e});
  p.turn(LeftUpperArm, {20 * e, 0, -75 * e});
  p.turn(LeftLowerArm, {-30 * e, 0, 0});
}

void punch(PoseWriter& p) {
  const float t = static_cast<float>(p.time()), e = strike(t);
  const float snap = smooth(0.05f, 0.15f, t);
  stance(p, 1);
  p.turn(Spine, {5, -28 * e, 0});
  p.turn(Hips, {0, -10 * e, 0});
  p.turn(RightUpperArm, {-45 - 45 * e, 0, 0});
  p.turn(RightLowerArm, {-110 * (1 - snap * e), 0, 0});
  guard(p, LeftUpperArm, LeftLowerArm, 1);
  p.turn(Head, {0, 15 * e, 0});
}

namespace {
// The effects of a fall, `strength` 1 for a hurdle, less for a drop off the edge: the lens
// shakes and settles within 0.45 s, the impact flashes for a quarter of a second, and the view
// flashes once. All start after the 0.1 s blend into the fall.
void impact(PoseWriter& p, float strength) {
  const float t = static_cast<float>(p.time());
  const float shake = 0.22f * strength * (1 - smooth(0.0f, 0.45f, t));
  p.shift(kCameraShake, {shake * std::sin(t * 95), 0.7f * shake * std::sin(t * 73 + 1), 0});
  const float swell = smooth(0.08f, 0.14f, t) * (1 - smooth(0.16f, 0.34f, t));
  p.scale(kImpactFlash, glm::vec3(1 + 130 * swell * strength));
  if (t > 0.1f && t < 0.2f) p.scale(kScreenFlash, glm::vec3(kScreenFlashGrowth));
}
}  // namespace

void knockBack(PoseWriter& p) {
  const float t = static_cast<float>(p.time()), f = smooth(0.0f, 0.55f, t);
  const float bump = smooth(0.5f, 0.6f, t) * (1 - smooth(0.6f, 0.85f, t));  // the landing
  // Thrown back off the bar: the body lands on its back, away from the hurdle.
  p.turn(Hips, {-80 * f, 0, 0});
  p.shift(Hips, {0, -(hipHeight(p) - 0.18f) * f + 0.05f * bump, -0.6f * f});
  p.turn(Spine, {-8 * f, 0, 0});
  p.turn(Head, {35 * f, 0, 0});  // chin up off the track, looking at the bar
  p.turn(LeftUpperArm, {-30 * f, 0, -100 * f});
  p.turn(RightUpperArm, {-30 * f, 0, 100 * f});
  p.turn(LeftLowerArm, {-25 * f, 0, 0});
  p.turn(RightLowerArm, {-25 * f, 0, 0});
  // Knees up, feet short of the bar.
  p.turn(LeftUpperLeg, {-45 * f, 0, -8 * f});
  p.turn(RightUpperLeg, {-30 * f, 0, 8 * f});
  p.turn(LeftLowerLeg, {85 * f, 0, 0});
  p.turn(RightLowerLeg, {60 * f, 0, 0});
  impact(p, 1.0f);
}

namespace {
// side: -1 left (-x), +1 right (+x).
void fallSideways(PoseWriter& p, float side) {
  const float t = static_cast<float>(p.time()), f = smooth(0.0f, 0.5f, t);
  const float drop = std::min(4.0f, 2.5f * t * t);  // off the edge and down
  p.turn(Hips, {15 * f, 0, -side * 75 * f});
  p.shift(Hips, {side * 0.6f * f, -drop, 0});
  p.turn(Spine, {0, 0, -side * 15 * f});
  p.turn(Head, {0, 0, side * 25 * f});
  // Flailing arms and legs.
  p.turn(LeftUpperArm, {20 * wave(t, 0.35f), 0, -120 * f - 30 * wave(t, 0.3f)});
  p.turn(RightUpperArm, {20 * wave(t, 0.35f, 0.5f), 0, 120 * f + 30 * wave(t, 0.3f, 0.5f)});
  p.turn(LeftLowerArm, {-30 - 20 * wave(t, 0.3f), 0, 0});
  p.turn(RightLowerArm, {-30 - 20 * wave(t, 0.3f, 0.5f), 0, 0});
  p.turn(LeftUpperLeg, {-35 * f * wave(t, 0.4f), 0, 0});
  p.turn(RightUpperLeg, {35 * f * wave(t, 0.4f), 0, 0});
  p.turn(LeftLowerLeg, {30 + 20 * wave(t, 0.4f), 0, 0});
  p.turn(RightLowerLeg, {30 - 20 * wave(t, 0.4f), 0, 0});
  impact(p, 0.5f);
}
}  // namespace

void fallLeft(PoseWriter& p) { fallSideways(p, -1); }
void fallRight(PoseWriter& p) { fallSideways(p, 1); }

void idle(PoseWriter& p) {
  const float t = static_cast<float>(p.time());
  const float shift = wave(t, 4);
  p.shift(Hips, {0.04f * shift, -0.01f, 0});
  p.turn(Hips, {0, 0, 3 * shift});
  p.turn(Spine, {2, 0, -4 * shift});
  p.turn(Head, {0, 25 * wave(t, 6), 0});
  p.turn(LeftUpperArm, {0, 0, -5});
  p.turn(RightUpperArm, {0, 0, 5});
  p.turn(LeftLowerArm, {-10, 0, 0});
  p.turn(RightLowerArm, {-10, 0, 0});
  // The leg taking the weight straightens, the other relaxes.
  p.turn(LeftLowerLeg, {8 + 8 * shift, 0, 0});
  p.turn(RightLowerLeg, {8 - 8 * shift, 0, 0});
  p.turn(LeftUpperLeg, {-4 - 4 * shift, 0, -3 * shift});
  p.turn(RightUpperLeg, {-4 + 4 * shift, 0, -3 * shift});
}

void dance(PoseWriter& p) {
  using Move = Frame (*)(float);
  static constexpr Move moves[] = {waveOverhead, armPump, twist, point};
  constexpr float kMove = static_cast<float>(kDanceLoopSeconds) / 4;  // seconds per move
  constexpr float kFade = 0.3f;  // seconds of cross-fade into the next move
  const float t = static_cast<float>(std::fmod(p.time(), kDanceLoopSeconds));
  const int m = std::min(3, static_cast<int>(t / kMove));
  const float intoNext = smooth(kMove - kFade, kMove, t - m * kMove);
  Frame f = mix(moves[m](t), moves[(m + 1) % 4](t), intoNext);
  bounce(f, t);
  for (int b = 0; b < HumanBoneCount; ++b) p.turn(b, f.turn[static_cast<size_t>(b)]);
  p.shift(Hips, f.hips);
}

}  // namespace kelvora::humanoid_poses
