// kelvora: the game's executable. Parses the command line and runs the mode it asks for
// (app/run_modes.h); the wiring of one launch is app/session.h.
#include "app/command_line.h"
#include "app/run_modes.h"
#include "app/session.h"
#include "engine/core/log.h"

namespace {

int run(int argc, char** argv) {
  using namespace kelvora;
  using namespace kelvora::app;
  LaunchOptions options;
  if (const auto exit = parseCommandLine(argc, argv, options)) return *exit;
  if (!options.exportSong.empty()) return exportSongMode(options);
  RunInputs inputs;
  if (const auto exit = prepareRun(options, inputs)) return *exit;
  try {
    Session session(options);
    if (inputs.song) session.playOwnSong(*inputs.song);
    if (!options.screenshot.empty()) return screenshotMode(session, inputs, options);
    if (options.wantsWindow())
      if (const auto exit = windowedMode(session, options)) return *exit;
    return headlessMode(session, inputs, options);
  } catch (const StoreInUse& e) {
    return launchError(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) { return kelvora::app::standardOutputChecked(run(argc, argv)); }
