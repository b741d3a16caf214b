#pragma once
// PrefsDelete: deletes every stored key when it is created. No scene holds it; a scene that did
// would start from an empty store each time it loads.
#include "engine/core/component.h"

namespace kelvora {

class PrefsDelete : public Component {
  KELVORA_COMPONENT(PrefsDelete)

 public:
  void onCreate() override;
};

}  // namespace kelvora
