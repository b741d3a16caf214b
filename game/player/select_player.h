#pragma once
// SelectPlayer: shows the chosen character ("SelectedPlayer", 0 when missing) among its
// models when it is created. The other models are left as the scene has them; a stored index
// outside the list shows none.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class SelectPlayer : public Component {
  KELVORA_COMPONENT(SelectPlayer)

 public:
  std::vector<Object*> Characters;  // one model per character index; set in the scene

  void onCreate() override;
};

}  // namespace kelvora
