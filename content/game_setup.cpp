/*
 * Hands the engine its scene build list and a "statics" section whose callback dumps the run state
 * when called.
 */
#include "content/game_setup.h"

#include "content/build_list.h"
#include "engine/core/engine.h"
#include "game/state/run_state.h"

namespace kelvora::content {

void installGame(Engine& engine) {
  engine.scenes().setBuildList(buildList());
  engine.addDumpSection("statics", [] { return dumpRunState(); });
}

}  // namespace kelvora::content
