/*
 * Turns argv into LaunchOptions in two passes. CLI11 splits the line and writes switches and plain
 * texts straight into the options, while the numbers and the ad values wait as text in NumberTexts
 * and AdsFlags. Those texts are then read strictly, combinations of flags that cannot run together
 * are refused, and the ads settings are built last. A bad flag ends in launchError, which returns
 * 2; the options may be partly filled by then, so the caller must stop.
 */
#include "app/command_line.h"

#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "app/flag_values.h"
#include "content/build_list.h"
#include "engine/core/printable_text.h"
#include "engine/platform/driver_script.h"

namespace kelvora::app {

namespace {

constexpr int kMaxSizeSide = 8192;  // pixels or points

// The numbers as they were typed; read strictly (flag_values.h) once CLI11 has split the line.
struct NumberTexts {
  // An empty string means the flag was not given. That holds only because checkNoEmptyValues
  // refuses an empty text typed on purpose.
  std::string seed, scene, frames, skill, size;
};

// Every value given must say something: an empty text would mean "the default" for some
// flags (--prefs "" the real per-user store, --script "" the default script).
void checkNoEmptyValues(const CLI::App& cli) {
  for (const CLI::Option* o : cli.get_options()) {
    if (o->get_expected_min() == 0) continue;  // a switch
    // Loops over the results because one option can hold several values: --export-song has two,
    // and either may be the empty one.
    for (const std::string& value : o->results())
      if (value.empty()) throw FlagError(o->get_name() + " needs a value, not an empty text");
  }
}

// A flag that was not given keeps its default from LaunchOptions. The narrowing casts rely on the
// range check made first. The --export-song index is only checked here and stays text;
// exportSongMode converts it later with std::stoi, hence the INT32_MAX limit.
void readNumbers(const NumberTexts& t, LaunchOptions& opt) {
  if (!t.seed.empty()) opt.seed = wholeFlag("--seed", t.seed, 0, UINT64_MAX);
  if (!t.scene.empty()) {
    // Indices start at 0, so a list of 5 scenes accepts 0 to 4.
    const auto last = static_cast<uint64_t>(content::buildList().size()) - 1;
    opt.scene = static_cast<int>(wholeFlag("--scene", t.scene, 0, last));
  }
  if (!t.frames.empty())
    opt.frames = static_cast<int>(wholeFlag("--frames", t.frames, 0, DriverScript::kMaxStepFrames));
  if (!t.skill.empty()) opt.autoplaySkill = static_cast<float>(realFlag("--autoplay-skill", t.skill, 0, 1));
  if (!t.size.empty()) sizeFlag("--size", t.size, kMaxSizeSide, opt.width, opt.height);
  // The song range is the catalogue's, named by the export.
  if (!opt.exportSong.empty()) wholeFlag("--export-song", opt.exportSong[0], 0, INT32_MAX);
}

}  // namespace

// Messages can quote what the user typed, so they pass through printableText before they reach the
// terminal. The fixed return value lets a caller report and stop in one statement.
int launchError(std::string_view message) {
  const std::string line = printableText(message);
  std::fprintf(stderr, "kelvora: %s\n", line.c_str());
  std::fflush(stderr);
  return 2;
}

std::optional<int> parseCommandLine(int argc, char** argv, LaunchOptions& opt) {
  // CLI11 keeps references to these strings and fills them during parse, so they must stay alive
  // until readNumbers has run.
  NumberTexts numbers;
  CLI::App cli{"Kelvora: a 3D rhythm runner"};
  cli.add_flag("--headless", opt.headless, "Run without a window or sound card (tests, scripted play)");
  cli.add_option("--prefs", opt.prefs, "Preferences store file (default: the per-user data folder)");
  cli.add_option("--seed", numbers.seed, "Seed of the random source (0 to 2^64 - 1), so a run can be replayed")
      ->type_name("N");
  cli.add_option("--scene", numbers.scene, "Build index of the first scene (default 0, the loading scene)")
      ->type_name("INDEX");
  cli.add_option("--script", opt.script, "Headless driver script (a JSON array of steps)");
  cli.add_option("--dump", opt.dump, "Where dumps go (default: standard output)");
  // Exactly two values are required, so exportSong is either empty or holds both the index and the
  // file. The code that reads [0] and [1] depends on it.
  cli.add_option("--export-song", opt.exportSong, "Write one catalogue song as a WAV file and exit")
      ->expected(2)
      ->type_name("INDEX FILE.wav");
  cli.add_option("--soundfont", opt.soundFont, "General MIDI SoundFont for the music (default: the best installed)");
  auto* windowedFlag = cli.add_flag("--windowed", opt.windowed, "Play in a window (the default without --headless)");
  cli.add_flag("--fullscreen", opt.fullscreen, "Start the window fullscreen (F11 toggles)");
  cli.add_option("--size", numbers.size, "Window size in points (default 450x800), or screenshot size in pixels "
                                         "(default 720x1280)")
      ->type_name("WxH");
  cli.add_option("--screenshot", opt.screenshot, "Render offscreen after the frames (or the script) and write a PNG")
      ->type_name("FILE.png");
  cli.add_option("--frames", numbers.frames, "Frames to run before the screenshot (default 1)")->type_name("N");
  auto* autoplayFlag = cli.add_flag("--autoplay", opt.autoplay, "The game steers the runner itself (demos, whole-level runs)");
  // Without --autoplay this flag is a parse error, not a setting that quietly does nothing.
  cli.add_option("--autoplay-skill", numbers.skill, "Chance 0..1 that autoplay goes for each cube (default 1)")
      ->type_name("S")
      ->needs(autoplayFlag);
  cli.get_option("--headless")->excludes(windowedFlag);
  // The exclusion is looked up by name at this point, so --export-song has to be added before
  // --song.
  cli.add_option("--song", opt.song, "Play your own song (MIDI, WAV or Ogg Vorbis, up to 15 minutes) on the song stage")
      ->type_name("FILE")
      ->excludes("--export-song");
  cli.set_version_flag("--version", std::string("kelvora ") + KELVORA_VERSION, "Print the version and exit");
  AdsFlags adsFlags;
  adsFlags.addTo(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one, or --help would be reported as a bad flag. exit() prints
    // the text and gives 0.
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return launchError(std::string(e.what()) + " (see --help)");
  }
  try {
    // Must run before readNumbers, which takes an empty text for a flag that was not given and
    // would skip it.
    checkNoEmptyValues(cli);
    readNumbers(numbers, opt);
    // Only the range is enforced here, 0 to 3600, and the result is dropped; adsFlags.settings()
    // supplies the values below.
    if (!adsFlags.delay.empty()) realFlag("--ads-delay", adsFlags.delay, 0, 3600);
    if (!adsFlags.length.empty()) realFlag("--ads-length", adsFlags.length, 0, 3600);
  } catch (const FlagError& e) {
    return launchError(e.what());
  }
  // When a screenshot is asked for as well, this check lets the line pass and the next one refuses
  // it with its own message.
  if ((opt.windowed || opt.fullscreen) && !opt.script.empty() && opt.screenshot.empty())
    return launchError("--script runs headless (or with --screenshot), not in a window");
  if ((opt.windowed || opt.fullscreen) && !opt.screenshot.empty())
    return launchError("--screenshot renders offscreen, not in a window");
  if (!opt.song.empty()) {
    // Asks the parser, since opt.scene is 0 both when --scene is missing and when 0 was typed.
    // With --song alone the launch starts on scene 2; with --song and --scene 0 it is refused.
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
