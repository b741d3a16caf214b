/*
 * Enabling resets the hold timer and switches off sibling toasts; later frames add unscaled time
 * to it.
 */
#include "game/menus/toast.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"

namespace kelvora {

void Toast::onEnable() {
  still_ = 0;
  if (Object* parent = object().parent())
    for (Object* sibling : parent->children())
      if (sibling != &object() && sibling->get<Toast>()) sibling->setActive(false);
}

void Toast::onFrame() {
  const TweenAnimation* a = object().get<TweenAnimation>();
  // Without a TweenAnimation the hold counts from the moment of enabling.
  if (a && a->isPlaying()) {
    still_ = 0;
    return;
  }
  still_ += engine().time().unscaledDeltaTime();
  if (still_ >= holdSeconds) object().setActive(false);
}

}  // namespace kelvora
