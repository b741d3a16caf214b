#include "content/scenes/level_hud.h"

#include <cmath>
#include <string>

#include "content/characters/feedback_poses.h"
#include "content/scenes/ui_build.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/hit_feedback.h"
#include "game/player/player_controller.h"
#include "game/run/tile_manager.h"

namespace kelvora::content {

namespace {

// The progress bar: 96..120 px from the top, from the left margin to just short of the pause
// button (600..696).
constexpr float kBarLeft = 40, kBarRight = 568, kBarTop = 1280 - 96, kBarHeight = 24;
constexpr float kStarSize = 44;
constexpr float kOutline = 3;  // pixels of dark edge on text over the 3D scene
constexpr Color kStarSlot = hexColor(0x4E4894);  // an unlit star, readable on the bar
constexpr Color kMissedRed = hexColor(0xFF4A5C);

Text& bold(Text& t, float outline = kOutline) {
  t.bold = true;
  t.singleLine = true;
  t.outlineWidth = outline;
  t.outlineColor = palette::background;
  return t;
}

// A lit star at `x` along the bar: it pops in with a burst of its ring when it lights.
Object& litStar(Engine& e, Object& bar, const std::string& name, float x) {
  Object& s = uiIcon(e, &bar, name, {0.0f, 0.5f}, {x, 0}, kStarSize, "star", palette::yellow).object();
  s.add<TweenAnimation>().setPreset(TweenAnimation::Preset::PopIn);
  Image& ring = uiIcon(e, &s, "Burst", {0.5f, 0.5f}, {0, 0}, kStarSize * 1.4f, "ring", palette::yellow);
  ring.object().add<TweenAnimation>().setPreset(TweenAnimation::Preset::Burst);
  return s;
}

// The hand's drag: side to side along the hint's line and back, 1.6 s a sweep (pixels).
void sway(PoseWriter& p) {
  constexpr float kTau = 6.2831853f;
  p.shift(0, {110.0f * std::sin(kTau * static_cast<float>(p.time()) / 1.6f), 0, 0});
}

// "Tap to start" with a hand sweeping along a line under it: the drag that steers.
Object& startHint(Engine& e, Object& hud) {
  Object& hint = uiNode(e, &hud, "StartingText", {0.5f, 0.0f}, {0, 840}, {560, 240});
  bold(uiText(e, &hint, "Label", {0.5f, 0.5f}, {0, 70}, {560, 80}, "Tap to start", 56, palette::white));
  Image& line = uiImage(e, &hint, "Line", {0.5f, 0.5f}, {0, -30}, {300, 8}, hexColor(0x2FE6FF, 0.45f), "rounded");
  line.cornerRadius = 4;
  for (float side : {-1.0f, 1.0f}) {
    Object& arrow = uiIcon(e, &line.object(), side < 0 ? "ArrowLeft" : "ArrowRight", {0.5f, 0.5f},
                           {side * 172, 0}, 28, "play", palette::cyan)
                        .object();
    if (side < 0) arrow.setLocalEulerDegrees({0, 0, 180});
  }
  // The hand's fingertip rests on the line.
  Object& hand = uiIcon(e, &hint, "Hand", {0.5f, 0.5f}, {0, -72}, 88, "hand", palette::white).object();
  auto& a = hand.add<Animator>();
  a.setController(AnimatorController::single("Sway", sway));
  a.useRealTime = true;
  return hint;
}

}  // namespace

void buildHud(Engine& e, Object& canvas, TileManager& tm) {
  Object& hud = uiFill(e, &canvas, "GamePanel");
  tm.GamePanal = tm.gamePanal = &hud;

  // The bar fills from the left as the song plays: the slider's value is the time left, shown
  // by a dark fill from the right over the lit bar.
  const float width = kBarRight - kBarLeft;
  Image& back = uiImage(e, &hud, "Progress", {0.0f, 0.0f}, {(kBarLeft + kBarRight) / 2, kBarTop - kBarHeight / 2},
                        {width, kBarHeight}, palette::track, "rounded");
  back.cornerRadius = kBarHeight / 2;
  back.outlineWidth = 2;
  back.outlineColor = hexColor(0x2FE6FF, 0.5f);
  Object& bar = back.object();
  Image& played = uiImage(e, &bar, "Played", {0.5f, 0.5f}, {0, 0}, {width - 6, kBarHeight - 6}, palette::cyan, "rounded");
  played.cornerRadius = (kBarHeight - 6) / 2;
  Image& left = uiImage(e, &bar, "Fill", {0.5f, 0.5f}, {0, 0}, {width - 6, kBarHeight - 6}, palette::track, "rounded");
  left.cornerRadius = (kBarHeight - 6) / 2;
  left.fillMethod = FillMethod::Horizontal;
  left.fillOrigin = 1;
  auto& slider = bar.add<Slider>();
  slider.setFill(left);
  tm.sliderrr = &slider;
  // Stars where they light: 30 % and 65 % of the song played, and its end.
  const float at[] = {0.3f * width, 0.65f * width, width};
  for (int i = 0; i < 3; ++i)
    uiIcon(e, &bar, "StarSlot" + std::to_string(i + 1), {0.0f, 0.5f}, {at[i], 0}, kStarSize, "star", kStarSlot);
  tm.star1 = &litStar(e, bar, "Star1", at[0]);
  tm.star2 = &litStar(e, bar, "Star2", at[1]);
  tm.star3 = &litStar(e, bar, "Star3", at[2]);

  startHint(e, hud);
}

void buildFeedback(Engine& e, Object& canvas, PlayerController& pc, Object& runner, Object& view) {
  Object* hud = canvas.find("GamePanel");
  pc._ScoreText = &bold(uiText(e, hud, "Score", {0.5f, 0.0f}, {0, 1280 - 176}, {400, 90}, "0", 72, palette::white));

  // The signs' node; HitFeedback keeps it beside the runner and replays the flashes.
  Object& node = uiNode(e, hud, "Feedback", {0.0f, 0.0f}, {360, 400}, {280, 150});
  auto& look = node.add<HitFeedback>();
  look.runner = &runner;
  look.view = &view;
  auto flashing = [](Object& o) -> Object& {
    o.add<TweenAnimation>().setPreset(TweenAnimation::Preset::Flash);
    return o;
  };
  Text& perfect = bold(uiText(e, &node, "Perfect", {0.5f, 0.5f}, {0, 36}, {280, 72}, "Perfect!", 52, palette::yellow));
  Text& combo = bold(uiText(e, &node, "Combo", {0.5f, 0.5f}, {0, -40}, {220, 64}, "x0", 48, palette::cyan));
  pc.PerfectSprite = &flashing(perfect.object());
  pc.comboText = &combo;
  flashing(combo.object());
  // The Missed sign: its animator shakes the holder, the text inside flashes.
  Object& missed = uiNode(e, &node, "MissedSprite", {0.5f, 0.5f}, {0, 36}, {280, 72});
  Text& missedText = bold(uiText(e, &missed, "Text", {0.5f, 0.5f}, {0, 0}, {280, 72}, "Missed", 52, kMissedRed));
  flashing(missedText.object());
  pc.MissedSprite = &missed;
  auto& shake = missed.add<Animator>();
  shake.setController(AnimatorController::single("Pop", feedback_poses::shake));
  shake.restartOnEnable = true;
  pc.Missed = &shake;
  look.onHit = {&perfect.object(), &combo.object()};
  look.onMiss = {&missedText.object()};
}

}  // namespace kelvora::content
