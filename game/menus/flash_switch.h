#pragma once
// FlashSwitch: the "Reduce flashing" switch of the settings and pause panels. Off by default;
// stored under ReduceFlashing (1 on, 0 off). Its two faces show the stored state whenever the
// switch is shown; SetReduceFlashing(1) turns it on and SetReduceFlashing(0) off, for this
// scene's colour theme at once (ChangeColor) and for every level after.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class FlashSwitch : public Component {
  KELVORA_COMPONENT(FlashSwitch)

 public:
  Object* on = nullptr;   // the lit face, shown while reducing; pressing it turns it off
  Object* off = nullptr;  // the dark face

  void onEnable() override;
  void SetReduceFlashing(int index);

  static void bindOperations(Bindings<FlashSwitch>& b);

 private:
  void showFaces(bool reducing);
};

}  // namespace kelvora
