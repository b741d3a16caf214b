// kelvora: the game's executable. Parses the command line, opens the preferences store,
// installs the game into an engine and runs it on the chosen backend.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "content/build_list.h"
#include "app/game_runtime.h"
#include "app/game_setup.h"
#include "content/music/song_export.h"
#include "engine/ads/ad_driver_steps.h"
#include "engine/ads/ad_simulation.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/platform/driver_script.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/windowed_backend.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_pointer_system.h"
#include "game/ads/ads_dump.h"
#include "game/player/autoplay.h"
#include "game/state/game_classes.h"

namespace {

struct Options {
  bool headless = false;
  std::string prefs;
  uint64_t seed = 1;
  int scene = 0;
  std::string script;
  std::string dump;
  std::vector<std::string> exportSong;  // INDEX FILE.wav
  std::string soundFont;
  bool windowed = false;
  bool fullscreen = false;
  std::string size;        // WxH: window points, or screenshot pixels
  std::string screenshot;  // FILE.png
  int frames = 1;          // frames run before the screenshot
  bool autoplay = false;
  float autoplaySkill = 1;  // chance of going for each cube
};

// "WxH" with both sides 1..8192.
bool parseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t used = 0;
    width = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    height = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return false;
  } catch (const std::exception&) {
    return false;
  }
  return width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "kelvora: %s\n", message.c_str());
  return 2;
}

nlohmann::json prefsSection(const kelvora::PrefsStore& prefs) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& e : prefs.entries())
    std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvora;
  Options opt;
  CLI::App cli{"Kelvora: a 3D rhythm runner"};
  cli.add_flag("--headless", opt.headless, "Run without a window or sound card (tests, scripted play)");
  cli.add_option("--prefs", opt.prefs, "Preferences store file (default: the per-user data folder)");
  cli.add_option("--seed", opt.seed, "Seed of the random source, so a run can be replayed");
  cli.add_option("--scene", opt.scene, "Build index of the first scene (default 0, the loading scene)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--script", opt.script, "Headless driver script (a JSON array of steps)");
  cli.add_option("--dump", opt.dump, "Where dumps go (default: standard output)");
  cli.add_option("--export-song", opt.exportSong, "Write one catalogue song as a WAV file and exit")
      ->expected(2)
      ->type_name("INDEX FILE.wav");
  cli.add_option("--soundfont", opt.soundFont, "General MIDI SoundFont for the music (default: the best installed)");
  auto* windowedFlag = cli.add_flag("--windowed", opt.windowed, "Play in a window (the default without --headless)");
  cli.add_flag("--fullscreen", opt.fullscreen, "Start the window fullscreen (F11 toggles)");
  cli.add_option("--size", opt.size, "Window size in points (default 450x800), or screenshot size in pixels "
                                     "(default 720x1280)")
      ->type_name("WxH");
  cli.add_option("--screenshot", opt.screenshot, "Render offscreen after the frames (or the script) and write a PNG")
      ->type_name("FILE.png");
  cli.add_option("--frames", opt.frames, "Frames to run before the screenshot (default 1)")
      ->check(CLI::NonNegativeNumber);
  auto* autoplayFlag = cli.add_flag("--autoplay", opt.autoplay, "The game steers the runner itself (demos, whole-level runs)");
  cli.add_option("--autoplay-skill", opt.autoplaySkill, "Chance 0..1 that autoplay goes for each cube (default 1)")
      ->check(CLI::Range(0.0f, 1.0f))
      ->needs(autoplayFlag);
  cli.get_option("--headless")->excludes(windowedFlag);
  AdsFlags adsFlags;
  adsFlags.addTo(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail(std::string(e.what()) + " (see --help)");
  }
  int width = 0, height = 0;
  if (!opt.size.empty() && !parseSize(opt.size, width, height))
    return fail("--size needs WxH, e.g. 450x800, not '" + opt.size + "'");
  if ((opt.windowed || opt.fullscreen) && !opt.script.empty() && opt.screenshot.empty())
    return fail("--script runs headless (or with --screenshot), not in a window");
  if ((opt.windowed || opt.fullscreen) && !opt.screenshot.empty())
    return fail("--screenshot renders offscreen, not in a window");
  AdsSettings adsSettings;
  try {
    adsSettings = adsFlags.settings();
  } catch (const AdsSettingsError& e) {
    return fail(e.what());
  }

  if (!opt.exportSong.empty()) {
    int index = -1;
    try {
      index = std::stoi(opt.exportSong[0]);
    } catch (const std::exception&) {
      return fail("--export-song needs a song index, not '" + opt.exportSong[0] + "'");
    }
    SongExportOptions exportOptions;
    exportOptions.soundFont = opt.soundFont;
    std::string error;
    if (!exportSongWav(index, opt.exportSong[1], error, exportOptions)) return fail(error);
    std::printf("wrote song %d to %s\n", index, opt.exportSong[1].c_str());
    return 0;
  }

  // A name bound to nothing stops a headless run (exit 2); the window logs it and goes on.
  Log::setEcho(!opt.headless);
  Operations::setBindFailure(opt.headless ? BindFailure::Exit : BindFailure::Log);
  registerGameClasses();  // the script's calls are checked against them

  // Check the script before anything touches the store.
  nlohmann::json script = nlohmann::json::array({{{"frames", 60}}, {{"dump", "end"}}});
  if (!opt.script.empty()) {
    try {
      script = DriverScript::load(opt.script);
      checkAdSteps(script);
    } catch (const ScriptError& e) {
      return fail(e.what());
    }
  }

  const int sceneCount = static_cast<int>(content::buildList().size());
  if (opt.scene >= sceneCount)
    return fail("--scene " + std::to_string(opt.scene) + " is not in the build list (0.." +
                std::to_string(sceneCount - 1) + ")");

  std::unique_ptr<std::ofstream> dumpFile;
  std::ostream* dumpOut = &std::cout;
  if (!opt.dump.empty()) {
    dumpFile = std::make_unique<std::ofstream>(opt.dump);
    if (!*dumpFile) return fail("cannot write dump file " + opt.dump);
    dumpOut = dumpFile.get();
  }

  // The store outlives the engine: components may save while their scene is torn down.
  PrefsStore prefs(opt.prefs.empty() ? PrefsStore::defaultPath() : std::filesystem::path(opt.prefs));
  app::GameServicesOptions servicesOptions;
  servicesOptions.offlineAudio = true;  // no device opened yet: mix on the main thread
  servicesOptions.songs.soundFont = opt.soundFont;
  app::GameRuntime runtime(servicesOptions);
  Engine& engine = runtime.engine;
  DeviceServices device(&engine);  // records only: no window turns platform actions on yet
  engine.provide<DeviceServices>(&device);
  engine.addDumpSection("device", [&device] { return device.dumpState(); });
  AdSimulation ads(engine, &device, adsSettings);
  engine.addDumpSection("ads", [&engine] { return dumpAds(engine); });
  engine.provide<PrefsStore>(&prefs);
  engine.addSyncHook([&prefs] { prefs.checkpoint(); });
  engine.addDumpSection("prefs", [&prefs] { return prefsSection(prefs); });
  engine.random().reseed(opt.seed);
  std::unique_ptr<Autoplay> autoplay;
  if (opt.autoplay) autoplay = installAutoplay(engine, opt.autoplaySkill);

  // A screenshot: the frames run headless, then one picture is drawn offscreen.
  std::unique_ptr<Screenshot> shot;
  if (!opt.screenshot.empty()) {
    try {
      shot = std::make_unique<Screenshot>(engine, width ? width : 720, height ? height : 1280);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kelvora: cannot take a screenshot: %s\n", e.what());
      return 1;
    }
    if (opt.script.empty()) script = nlohmann::json::array({{{"frames", opt.frames}}});
    else script.push_back({{"frames", opt.frames}});
  } else if (!opt.headless && opt.script.empty()) {
    WindowedOptions windowOptions;
    if (width) windowOptions.width = width;
    if (height) windowOptions.height = height;
    windowOptions.fullscreen = opt.fullscreen;
    std::string why;
    std::unique_ptr<WindowedBackend> window = WindowedBackend::open(engine, windowOptions, why);
    if (window) {
      // The sound card pulls the mixer from here on; without one the game plays silent.
      AudioDevice sound(runtime.services.mixer());
      if (sound.open()) runtime.services.setOfflineAudio(false);
      device.setPlatformActions(true);
      engine.startScene(opt.scene);
      window->run();
      window.reset();
      sound.close();
      engine.sync();
      return 0;
    }
    std::fprintf(stderr, "kelvora: no window (%s); running headless\n", why.c_str());
  }
  HeadlessBackend backend(engine, *dumpOut);
  installUiDriverSteps(backend.driver(), engine);
  installAdDriverSteps(backend.driver(), ads);
  engine.startScene(opt.scene);
  try {
    backend.run(script);
  } catch (const ScriptError& e) {
    engine.sync();
    return fail(e.what());
  }
  if (shot) {
    try {
      shot->capture().writePng(opt.screenshot);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kelvora: cannot take a screenshot: %s\n", e.what());
      engine.sync();
      return 1;
    }
  }
  engine.sync();
  return 0;
}
