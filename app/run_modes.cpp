#include "app/run_modes.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/app_names.h"
#include "app/session.h"
#include "content/build_list.h"
#include "content/music/song_export.h"
#include "engine/ads/ad_driver_steps.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/wiring_error.h"
#include "engine/platform/driver_script.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/windowed_backend.h"
#include "engine/ui/ui_pointer_system.h"
#include "game/state/game_classes.h"

namespace kelvora::app {

namespace {

int screenshotError(const std::exception& e) {
  std::fprintf(stderr, "kelvora: cannot take a screenshot: %s\n", e.what());
  return 1;
}

// Runs the script headless; then, with a screenshot, draws and writes it.
int runScript(Session& session, RunInputs& inputs, const LaunchOptions& options, Screenshot* shot) {
  Engine& engine = session.engine();
  HeadlessBackend backend(engine, *inputs.dumpOut);
  installUiDriverSteps(backend.driver(), engine);
  installAdDriverSteps(backend.driver(), session.ads);
  try {
    engine.startScene(options.scene);
    backend.run(inputs.script);
  } catch (const ScriptError& e) {
    engine.sync();
    return launchError(e.what());
  } catch (const WiringError& e) {
    engine.sync();
    return launchError(e.what());
  }
  if (shot) {
    try {
      shot->capture().writePng(options.screenshot);
    } catch (const std::exception& e) {
      engine.sync();
      return screenshotError(e);
    }
  }
  engine.sync();
  return 0;
}

}  // namespace

int exportSongMode(const LaunchOptions& options) {
  int index = -1;
  try {
    index = std::stoi(options.exportSong[0]);
  } catch (const std::exception&) {
    return launchError("--export-song needs a song index, not '" + options.exportSong[0] + "'");
  }
  SongExportOptions exportOptions;
  exportOptions.soundFont = options.soundFont;
  std::string error;
  if (!exportSongWav(index, options.exportSong[1], error, exportOptions)) return launchError(error);
  std::printf("wrote song %d to %s\n", index, options.exportSong[1].c_str());
  return 0;
}

std::optional<int> prepareRun(const LaunchOptions& options, RunInputs& inputs) {
  // A name bound to nothing stops a headless run (exit 2); the window logs it and goes on.
  Log::setEcho(!options.headless);
  Operations::setBindFailure(options.headless ? BindFailure::Exit : BindFailure::Log);
  registerGameClasses();  // the script's calls are checked against them
  inputs.script = nlohmann::json::array({{{"frames", 60}}, {{"dump", "end"}}});
  if (!options.script.empty()) {
    try {
      inputs.script = DriverScript::load(options.script);
      checkAdSteps(inputs.script);
    } catch (const ScriptError& e) {
      return launchError(e.what());
    }
  }
  const int sceneCount = static_cast<int>(content::buildList().size());
  if (options.scene >= sceneCount)
    return launchError("--scene " + std::to_string(options.scene) + " is not in the build list (0.." +
                       std::to_string(sceneCount - 1) + ")");
  if (!options.song.empty()) {
    SongFileOptions songOptions;
    songOptions.maxSeconds = kLongestOwnSong;
    songOptions.soundFont = options.soundFont;
    try {
      inputs.song = SongFile::open(options.song, songOptions);
    } catch (const SongFileError& e) {
      return launchError(e.what());
    }
  }
  inputs.dumpOut = &std::cout;
  if (!options.dump.empty()) {
    inputs.dumpFile = std::make_unique<std::ofstream>(options.dump);
    if (!*inputs.dumpFile) return launchError("cannot write dump file " + options.dump);
    inputs.dumpOut = inputs.dumpFile.get();
  }
  return std::nullopt;
}

int screenshotMode(Session& session, RunInputs& inputs, const LaunchOptions& options) {
  std::unique_ptr<Screenshot> shot;
  try {
    shot = std::make_unique<Screenshot>(session.engine(), options.width ? options.width : 720,
                                        options.height ? options.height : 1280);
  } catch (const std::exception& e) {
    return screenshotError(e);
  }
  if (options.script.empty()) inputs.script = nlohmann::json::array({{{"frames", options.frames}}});
  else inputs.script.push_back({{"frames", options.frames}});
  return runScript(session, inputs, options, shot.get());
}

std::optional<int> windowedMode(Session& session, const LaunchOptions& options) {
  Engine& engine = session.engine();
  WindowedOptions windowOptions;
  if (options.width) windowOptions.width = options.width;
  if (options.height) windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.title = kWindowTitle;
  std::string why;
  std::unique_ptr<WindowedBackend> window = WindowedBackend::open(engine, windowOptions, why);
  if (!window) {
    std::fprintf(stderr, "kelvora: no window (%s); running headless\n", why.c_str());
    return std::nullopt;
  }
  // The sound card pulls the mixer from here on; without one the game plays silent.
  AudioDevice sound(session.runtime.services.mixer());
  if (sound.open()) session.runtime.services.setOfflineAudio(false);
  session.device.setPlatformActions(true);
  int exit = 0;
  try {
    engine.startScene(options.scene);
    window->run();
  } catch (const WiringError& e) {
    exit = launchError(e.what());
  }
  window.reset();
  sound.close();
  engine.sync();
  return exit;
}

int headlessMode(Session& session, RunInputs& inputs, const LaunchOptions& options) {
  return runScript(session, inputs, options, nullptr);
}

}  // namespace kelvora::app
