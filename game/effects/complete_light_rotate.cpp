/*
 * Turns its object each frame by an angle scaled with the frame's game time, so the frame rate
 * does not change the speed.
 */
#include "game/effects/complete_light_rotate.h"

#include "engine/core/engine.h"
#include "game/effects/spin_local.h"

namespace kelvora {

void CompleteLightRotate::onFrame() {
  spinLocal(object(), {0, 0, 1}, speed * 100.0f * static_cast<float>(engine().time().deltaTime()));
}

}  // namespace kelvora
