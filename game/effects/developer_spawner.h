#pragma once
// Test: a developer spawner. Each frame in which the space key goes down it builds a copy of
// `testObject` at a random whole-number position, x in -20..19, y in -15..14, z in 0..29 (world
// units, bounds inclusive, drawn in that order from the engine's Random), with no rotation, and
// destroys the copy 5 s of game time later.
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace kelvora {

class Test : public Component {
  KELVORA_COMPONENT(Test)

 public:
  static constexpr double kLifetime = 5;  // seconds of game time

  Template testObject;  // the object to copy; nothing happens while empty

  void onFrame() override;
};

}  // namespace kelvora
