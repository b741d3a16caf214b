/*
 * Plays a preset animation on its object: restart() loads a TweenPlayhead, onLateFrame() advances
 * it, and apply() turns its progress into position, rotation, scale or alpha. Transforms are
 * computed from the rest values captured once, never from the current ones, so neither frames nor
 * restarts accumulate error. Alpha goes through writeAlpha(), which drives the object's UiRect or,
 * without one, the Images and Texts recorded by captureFaded().
 */
#include "engine/tween/tween_animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

std::string_view TweenAnimation::presetName(Preset p) {
  switch (p) {
    case Preset::PopIn: return "PopIn";
    case Preset::Pulse: return "Pulse";
    case Preset::SlideIn: return "SlideIn";
    case Preset::Fade: return "Fade";
    case Preset::Spin: return "Spin";
    case Preset::PanelIn: return "PanelIn";
    case Preset::Toast: return "Toast";
    case Preset::Flash: return "Flash";
    case Preset::Burst: return "Burst";
  }
  return "?";
}

double TweenAnimation::defaultDuration(Preset p) {
  switch (p) {
    case Preset::PanelIn: return 0.25;
    // The 1.5 is the hold between the two ends, so changing either constant changes the total and
    // not the hold.
    case Preset::Toast: return kToastIn + 1.5 + kToastOut;
    case Preset::Flash: return 0.75;
    case Preset::Burst: return 0.5;
    default: return 0.35;
  }
}

TweenAnimation& TweenAnimation::setPreset(Preset p) {
  preset = p;
  // Replaces any duration set earlier, so a custom one has to be assigned after this call.
  duration = defaultDuration(p);
  if (played_) restart();  // it woke with the old preset
  return *this;
}

void TweenAnimation::captureRest() {
  // Only the first call records: a later one could catch the object half way through an animation
  // and take that pose as its rest.
  if (haveRest_) return;
  haveRest_ = true;
  restPosition_ = object().localPosition();
  restRotation_ = object().localRotation();
  restScale_ = object().localScale();
}

// Runs from the first writeAlpha() that finds no UiRect, before any colour has been scaled, so the
// stored alphas are the full ones. Children added below the object after that are not picked up.
void TweenAnimation::captureFaded() {
  if (haveFaded_) return;
  haveFaded_ = true;
  std::vector<Object*> stack{&object()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    Faded f{o};
    if (Image* image = o->get<Image>()) f.imageAlpha = image->color.a;
    if (Text* text = o->get<Text>()) f.textAlpha = text->color.a;
    if (f.imageAlpha >= 0 || f.textAlpha >= 0) faded_.push_back(f);
    for (Object* c : o->children()) stack.push_back(c);
  }
}

void TweenAnimation::onEnable() {
  if (playOnEnable) restart();
}

void TweenAnimation::restart() {
  captureRest();
  // repeat() also sets the loop type to Restart, so Spin has to choose its own type afterwards.
  TweenDef def = TweenDef{}.over(duration).after(delay).repeat(loop ? -1 : 1);
  switch (preset) {
    case Preset::PopIn: def.ease = Ease::OutBack; break;
    case Preset::Pulse: def.ease = Ease::Linear; break;  // shaped in apply()
    case Preset::SlideIn: def.ease = Ease::OutCubic; break;
    case Preset::Fade: def.ease = Ease::OutQuad; break;
    case Preset::Spin:
      def.ease = Ease::Linear;
      // Lets amount() count finished loops, so a looping spin does not jump back when spinDegrees
      // is not a whole turn: at 90 degrees, halfway through loop index 2, amount() is 2.5 and the
      // angle 225.
      def.loopType = LoopType::Incremental;
      break;
    case Preset::PanelIn: def.ease = Ease::OutCubic; break;
    case Preset::Toast: def.ease = Ease::Linear; break;  // shaped in apply()
    case Preset::Flash: def.ease = Ease::Linear; break;  // shaped in apply()
    case Preset::Burst: def.ease = Ease::OutQuad; break;
  }
  // The playhead keeps its own copy of the duration, while apply() reads the field for Toast and
  // Flash, so a new duration needs a restart() to take full effect.
  head_.reset(def);
  played_ = true;
  // Every channel back to rest, then the preset's first value, so a restart mid-play (or a
  // change of preset) starts clean.
  object().setLocalPosition(restPosition_);
  object().setLocalRotation(restRotation_);
  object().setLocalScale(restScale_);
  alpha_ = 1;
  // progress() stays at the start of the curve until the delay is over, so this first pose also
  // holds through the delay.
  apply();
}

// The delay counts as playing.
bool TweenAnimation::isPlaying() const { return played_ && !head_.finished(); }

void TweenAnimation::onLateFrame() {
  if (!isPlaying()) return;
  const Time& t = engine().time();
  head_.advance(useRealTime ? t.unscaledDeltaTime() : t.deltaTime());
  // Also runs on the frame in which the playhead finishes, which writes the exact end pose before
  // later frames return early.
  apply();
}

void TweenAnimation::apply() {
  Object& o = object();
  const float p = head_.progress();
  switch (preset) {
    case Preset::PopIn: o.setLocalScale(restScale_ * p); break;
    case Preset::Pulse: {
      // Up over the first half of the loop, back down over the second.
      const float up = 1 - std::abs(2 * p - 1);
      // At progress 0.25, up is 0.5 and the scale 1.05 x rest; at 0.5 it peaks at 1.1 x rest.
      o.setLocalScale(restScale_ * (1 + 0.1f * ease(Ease::InOutSine, up)));
      break;
    }
    case Preset::SlideIn: o.setLocalPosition(restPosition_ + slideOffset * (1 - p)); break;
    case Preset::Fade:
      alpha_ = p;
      writeAlpha();
      break;
    case Preset::Spin:
      // Multiplying on the right turns about the object's own z axis as it stands at rest.
      o.setLocalRotation(restRotation_ * glm::angleAxis(glm::radians(spinDegrees * head_.amount()), glm::vec3(0, 0, 1)));
      break;
    case Preset::PanelIn:
      o.setLocalScale(restScale_ * (0.9f + 0.1f * p));
      alpha_ = p;
      writeAlpha();
      break;
    case Preset::Toast: {
      // Seconds into the toast; the ends keep their lengths whatever the duration.
      const double t = p * duration;
      // When the duration is too short for both ends, the arrival takes its time first: 0.4 s
      // leaves 0.25 s to arrive and 0.15 s to fade out.
      const double in = std::min(kToastIn, duration), out = std::min(kToastOut, duration - in);
      const float arrive = in > 0 ? ease(Ease::OutCubic, static_cast<float>(t / in)) : 1.0f;
      o.setLocalPosition(restPosition_ + slideOffset * (1 - arrive));
      const double leaveAt = duration - out;
      // With the default 2.05 s the fade starts at 1.75 s, so at 1.9 s alpha is 0.5. A positive
      // duration of 0.25 s or less leaves no fade, and alpha drops to 0 at the end.
      alpha_ = t < leaveAt ? arrive : out > 0 ? 1.0f - static_cast<float>((t - leaveAt) / out) : 0.0f;
      writeAlpha();
      break;
    }
    case Preset::Flash: {
      // Seconds into the flash; the pop and the fade keep their lengths whatever the duration.
      const double t = p * duration;
      const double in = std::min(kFlashIn, duration), fadeAt = std::min(kFlashFadeAt, duration);
      const float grow = in > 0 ? ease(Ease::OutBack, static_cast<float>(std::min(1.0, t / in))) : 1.0f;
      o.setLocalScale(restScale_ * (0.5f + 0.5f * grow));
      const double fade = duration - fadeAt;
      // With the default 0.75 s, alpha at 0.625 s is 0.5. At 0.5 s or shorter there is no time to
      // fade, so it stays 1 until the end and then drops to 0.
      alpha_ = t < fadeAt ? 1.0f : fade > 0 ? std::max(0.0f, 1.0f - static_cast<float>((t - fadeAt) / fade)) : 0.0f;
      writeAlpha();
      break;
    }
    case Preset::Burst:
      o.setLocalScale(restScale_ * (0.4f + 1.2f * p));
      alpha_ = 1 - p;
      writeAlpha();
      break;
  }
}

void TweenAnimation::writeAlpha() {
  if (UiRect* rect = object().get<UiRect>()) {
    rect->alpha = alpha_;
    // Stops here because the rect's alpha already reaches the elements below; scaling their
    // colours as well would fade them twice.
    return;
  }
  captureFaded();
  for (const Faded& f : faded_) {
    Object* o = f.object.get();
    if (!o) continue;
    // Scales the recorded alpha and not the current one, so repeated writes do not compound: an
    // image at 0.8 shows 0.4 when alpha_ is 0.5.
    if (Image* image = f.imageAlpha >= 0 ? o->get<Image>() : nullptr) image->color.a = f.imageAlpha * alpha_;
    if (Text* text = f.textAlpha >= 0 ? o->get<Text>() : nullptr) text->color.a = f.textAlpha * alpha_;
  }
}

void TweenAnimation::dumpState(nlohmann::json& out) const {
  out["tween"] = {{"preset", presetName(preset)}, {"playing", isPlaying()}};
}

}  // namespace kelvora
