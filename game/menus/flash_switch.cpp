/*
 * Shows the stored setting each time the switch is enabled; a press stores the new value, redraws
 * the faces and updates a running theme.
 */
#include "game/menus/flash_switch.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/effects/change_color.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void FlashSwitch::bindOperations(Bindings<FlashSwitch>& b) { b.op("SetReduceFlashing", &FlashSwitch::SetReduceFlashing); }

void FlashSwitch::onEnable() { showFaces(prefsOf(engine()).getInt(keys::ReduceFlashing) == 1); }

void FlashSwitch::SetReduceFlashing(int index) {
  // Other values are dropped, so this method stores nothing but 0 or 1.
  if (index != 0 && index != 1) return;
  const bool reducing = index == 1;
  prefsOf(engine()).setInt(keys::ReduceFlashing, index);
  showFaces(reducing);
  // Without a theme in the scene, storing the value is enough.
  if (ChangeColor* theme = engine().findFirst<ChangeColor>()) theme->setReduceFlashing(reducing);
}

void FlashSwitch::showFaces(bool reducing) {
  setShown(on, reducing);
  setShown(off, !reducing);
}

}  // namespace kelvora
