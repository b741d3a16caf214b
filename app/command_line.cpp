#include "app/command_line.h"

#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

namespace kelvora::app {

namespace {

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

}  // namespace

int launchError(std::string_view message) {
  std::fprintf(stderr, "kelvora: %.*s\n", static_cast<int>(message.size()), message.data());
  return 2;
}

std::optional<int> parseCommandLine(int argc, char** argv, LaunchOptions& opt) {
  std::string size;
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
  cli.add_option("--size", size, "Window size in points (default 450x800), or screenshot size in pixels "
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
  cli.add_option("--song", opt.song, "Play your own song (MIDI, WAV or Ogg Vorbis, up to 15 minutes) on the song stage")
      ->type_name("FILE")
      ->excludes("--export-song");
  cli.set_version_flag("--version", std::string("kelvora ") + KELVORA_VERSION, "Print the version and exit");
  AdsFlags adsFlags;
  adsFlags.addTo(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return launchError(std::string(e.what()) + " (see --help)");
  }
  if (!size.empty() && !parseSize(size, opt.width, opt.height))
    return launchError("--size needs WxH, e.g. 450x800, not '" + size + "'");
  if ((opt.windowed || opt.fullscreen) && !opt.script.empty() && opt.screenshot.empty())
    return launchError("--script runs headless (or with --screenshot), not in a window");
  if ((opt.windowed || opt.fullscreen) && !opt.screenshot.empty())
    return launchError("--screenshot renders offscreen, not in a window");
  if (!opt.song.empty()) {
    if (cli.count("--scene") == 0) opt.scene = kSongStageScene;
    else if (opt.scene < kSongStageScene)
      return launchError("--song plays on a level scene (--scene 2 or more), not on scene " + std::to_string(opt.scene));
  }
  try {
    opt.ads = adsFlags.settings();
  } catch (const AdsSettingsError& e) {
    return launchError(e.what());
  }
  return std::nullopt;
}

}  // namespace kelvora::app
