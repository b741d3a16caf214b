#include "app/run_modes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/app_names.h"
#include "app/session.h"
#include "content/music/song_export.h"
#include "engine/ads/ad_driver_steps.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/synth_renderer.h"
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

// One line on standard error; exit 1, the code of an output that could not be written.
int outputError(const std::string& line) {
  launchError(line);
  return 1;
}

int screenshotError(const std::exception& e) { return outputError(std::string("cannot take a screenshot: ") + e.what()); }

// Empty when `file` can be written (it is created and removed again when it did not exist);
// else why not.
std::string cannotWrite(const std::string& file) {
  struct stat before {};
  const bool existed = ::stat(file.c_str(), &before) == 0;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!existed) ::unlink(file.c_str());
  return {};
}

// Empty when the SoundFont loads; else why not. Loading takes a quarter of a second for the
// default one, paid only when --soundfont names one.
std::string soundFontProblem(const std::string& file) {
  Log::setEcho(false);  // its error line is the one we print
  SynthRenderer renderer(file);
  return renderer.ok() ? std::string() : renderer.error();
}

std::string dumpTarget(const LaunchOptions& options) {
  return options.dump.empty() ? std::string("standard output") : options.dump;
}

// Runs the script headless; then, with a screenshot, draws and writes it. A script that fails
// while it runs (exit 2) leaves the store as it was before its first frame.
int runScript(Session& session, RunInputs& inputs, const LaunchOptions& options, Screenshot* shot) {
  Engine& engine = session.engine();
  HeadlessBackend backend(engine, *inputs.dumpOut);
  installUiDriverSteps(backend.driver(), engine);
  installAdDriverSteps(backend.driver(), session.ads);
  session.snapshot.take();
  try {
    engine.startScene(options.scene);
    backend.run(inputs.script);
  } catch (const ScriptError& e) {
    session.snapshot.restoreAtClose();
    engine.sync();
    return launchError(e.what());
  } catch (const WiringError& e) {
    session.snapshot.restoreAtClose();
    engine.sync();
    return launchError(e.what());
  } catch (const DumpWriteError& e) {
    engine.sync();
    return outputError("cannot write the dump to " + dumpTarget(options) + ": " + e.what());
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
  const int index = std::stoi(options.exportSong[0]);  // digits only, checked with the flags
  if (const std::string why = cannotWrite(options.exportSong[1]); !why.empty())
    return launchError("cannot write " + options.exportSong[1] + ": " + why);
  if (!options.soundFont.empty())
    if (const std::string why = soundFontProblem(options.soundFont); !why.empty())
      return launchError("--soundfont: " + why);
  Log::setEcho(true);
  SongExportOptions exportOptions;
  exportOptions.soundFont = options.soundFont;
  std::string error;
  if (!exportSongWav(index, options.exportSong[1], error, exportOptions)) return launchError(error);
  std::printf("wrote song %d to %s\n", index, options.exportSong[1].c_str());
  return 0;
}

int standardOutputChecked(int exit) {
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return exit;
  const std::string why = errno ? std::strerror(errno) : "the stream failed";
  return exit != 0 ? exit : outputError("cannot write to standard output: " + why);
}

std::optional<int> prepareRun(const LaunchOptions& options, RunInputs& inputs) {
  if (!options.soundFont.empty())
    if (const std::string why = soundFontProblem(options.soundFont); !why.empty())
      return launchError("--soundfont: " + why);
  if (!options.screenshot.empty())
    if (const std::string why = cannotWrite(options.screenshot); !why.empty())
      return launchError("cannot write screenshot " + options.screenshot + ": " + why);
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
  // The scene index is checked with the flags; the song file is read whole here.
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
    errno = 0;
    inputs.dumpFile = std::make_unique<std::ofstream>(options.dump);
    if (!*inputs.dumpFile)
      return launchError("cannot write dump file " + options.dump + ": " +
                         (errno ? std::strerror(errno) : "it does not open"));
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
