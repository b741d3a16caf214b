/*
 * Creating the component is enough to empty the engine's preference store.
 */
#include "game/menus/prefs_delete.h"

#include "engine/prefs/prefs_store.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void PrefsDelete::onCreate() { prefsOf(engine()).deleteAll(); }

}  // namespace kelvora
