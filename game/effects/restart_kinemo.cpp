/*
 * Restarts the tween on its own object and books the next restart by name, which keeps the loop
 * going.
 */
#include "game/effects/restart_kinemo.h"

#include "engine/core/object.h"
#include "engine/tween/tween_animation.h"

namespace kelvora {

void RestartKinemo::bindOperations(Bindings<RestartKinemo>& b) { b.op("RestartTween", &RestartKinemo::RestartTween); }

void RestartKinemo::RestartTween() {
  if (TweenAnimation* tween = object().get<TweenAnimation>()) tween->restart();
  // This string must match the name bound above.
  callLater("RestartTween", tweenTime);
}

}  // namespace kelvora
