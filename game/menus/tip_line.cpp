/*
 * An endless sequence cycles through the tips; the first-frame check for an empty list also keeps
 * its modulo from dividing by zero.
 */
#include "game/menus/tip_line.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void TipLine::onFirstFrame() {
  if (text && !tips.empty()) startSequence(rotate(), "rotate");
}

Sequence TipLine::rotate() {
  for (;;) {
    text->text = tips[next_];
    restartTweenAnimation(&text->object());
    next_ = (next_ + 1) % tips.size();
    co_await waitRealSeconds(seconds);
  }
}

}  // namespace kelvora
