#pragma once
// ChangeColor: a themed level's colours and beat lights.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace kelvora {

class ChangeColor : public Component {
  KELVORA_COMPONENT(ChangeColor)

 public:
  static inline Color forexplosion{0, 0, 0, 0};  // colour of sliced pieces in "Level 7"
};

}  // namespace kelvora
