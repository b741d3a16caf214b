/*
 * Counts how long each toast has stood still, hides it when the hold time is reached and shows the
 * loading message once none is up. onEnable resets the counters and flags, so nothing carries over
 * from an earlier opening.
 */
#include "game/ads/message_panel.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"

namespace kelvora {

namespace {

bool animating(Object* o) {
  const TweenAnimation* a = o ? o->get<TweenAnimation>() : nullptr;
  return a && a->isPlaying();
}

}  // namespace

void MessagePanel::onEnable() {
  shownFor_.assign(toasts.size(), 0.0);
  loadingAsked_ = false;
  toastWasUp_ = false;
}

void MessagePanel::onFrame() {
  const double dt = engine().time().unscaledDeltaTime();
  shownFor_.resize(toasts.size(), 0.0);
  bool toastUp = false;
  for (size_t i = 0; i < toasts.size(); ++i) {
    Object* t = toasts[i].get();
    if (!t || !t->activeSelf()) {
      shownFor_[i] = 0;
      continue;
    }
    shownFor_[i] = animating(t) ? 0.0 : shownFor_[i] + dt;
    if (shownFor_[i] >= holdSeconds) {
      t->setActive(false);
      shownFor_[i] = 0;
    } else {
      toastUp = true;
    }
  }
  if (animating(loading.get())) loadingAsked_ = true;
  if (Object* l = loading.get()) l->setActive(!toastUp);
  // Requiring toastWasUp_ limits closing to the frame in which the last toast goes; a panel opened
  // without one stays open.
  if (toastWasUp_ && !toastUp && !loadingAsked_) object().setActive(false);
  toastWasUp_ = toastUp;
}

}  // namespace kelvora
