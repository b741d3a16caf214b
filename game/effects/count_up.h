#pragma once
// CountUp: a number that counts up to the one another text shows. The game writes the real
// value into `source` (a text kept on screen but see-through, so the dump still reads it);
// the Text on this object shows a whole number that climbs to it, from 0 each time the object
// is switched on, and drops to it at once when it falls. Counts real time: result screens may
// open over a frozen game.
#include "engine/core/component.h"

namespace kelvora {

class Text;

class CountUp : public Component {
  KELVORA_COMPONENT(CountUp)

 public:
  Text* source = nullptr;
  float seconds = 0.6f;      // about how long a climb takes
  float leastRate = 30;      // numbers per second at the least

  void onEnable() override;
  void onFrame() override;

 private:
  float shown_ = 0;
  int written_ = -1;
};

}  // namespace kelvora
