/*
 * Turns its object about local z each frame, 2 degrees for a 0.02 s frame.
 */
#include "game/effects/rotate_particle.h"

#include "engine/core/engine.h"
#include "game/effects/spin_local.h"

namespace kelvora {

void RotateParticle::onFrame() { spinLocal(object(), {0, 0, 1}, 100.0f * static_cast<float>(engine().time().deltaTime())); }

}  // namespace kelvora
