#pragma once
// The command line: every flag of the executable in LaunchOptions, read and checked by
// parseCommandLine, strictly (app/flag_values.h): every value whole, in range and not empty.
// Checks that read or write files (the SoundFont, the script, the dump and screenshot) come
// later (run_modes.h), still before the store opens, so a bad flag never touches it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ads_settings.h"

namespace kelvora::app {

// The first scene of a --song launch unless --scene names another level scene.
inline constexpr int kSongStageScene = 2;

struct LaunchOptions {
  bool headless = false;
  std::string prefs;   // empty: the per-user data folder
  uint64_t seed = 1;
  int scene = 0;       // build index of the first scene
  std::string script;  // headless driver script; empty: the default one
  std::string dump;    // empty: standard output
  std::vector<std::string> exportSong;  // INDEX FILE.wav; empty: no export
  std::string soundFont;                // empty: the best installed
  bool windowed = false;
  bool fullscreen = false;
  int width = 0, height = 0;  // --size: window points, or screenshot pixels; 0: not given
  std::string screenshot;     // FILE.png; empty: no screenshot
  int frames = 1;             // frames run before the screenshot
  bool autoplay = false;
  float autoplaySkill = 1;    // chance of going for each cube
  std::string song;           // --song: a song file of the player's; empty: the catalogue's songs
  AdsSettings ads;

  // A window is asked for: neither --headless, a script nor a screenshot.
  bool wantsWindow() const { return !headless && script.empty() && screenshot.empty(); }
};

// Reads argv into `options`. An exit code when the program should stop now: 0 after --help or
// --version, 2 after a bad flag (the message is on standard error); nothing to go on.
std::optional<int> parseCommandLine(int argc, char** argv, LaunchOptions& options);

// "kelvora: <message>" on standard error; returns 2, the exit code of a bad flag or script.
int launchError(std::string_view message);

}  // namespace kelvora::app
