/*
 * Turns its object a little about local y each frame.
 */
#include "game/effects/rotate.h"

#include "engine/core/engine.h"
#include "game/effects/spin_local.h"

namespace kelvora {

// At speed 0.5, a 0.02 s frame turns it 1 degree.
void rotate::onFrame() { spinLocal(object(), {0, 1, 0}, speed * 100.0f * static_cast<float>(engine().time().deltaTime())); }

}  // namespace kelvora
