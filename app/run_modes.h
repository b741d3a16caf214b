#pragma once
// The ways the executable runs, one function each; main() parses the command line and picks
// one. Exit codes: 0 done; 1 an output could not be written (the screenshot, a dump line,
// standard output); 2 a bad flag, script or file to read or write, or a wiring fault found
// while running (WiringError: a missing service, content that does not load).
//   exportSongMode   --export-song INDEX FILE.wav: renders one catalogue song and exits
//   prepareRun       checks the SoundFont, the script, the scene index, the song file and the
//                    files to write before the store opens
//   screenshotMode   the frames (or the script) headless, then one picture drawn offscreen
//   windowedMode     a real window with the sound card; false when no window can be had
//   headlessMode     the driver script, dumps to the dump file or standard output
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "engine/audio/song_file.h"

namespace kelvora::app {

class Session;

inline constexpr double kLongestOwnSong = 15 * 60;  // seconds a --song file may last

// What a headless run reads and writes, checked before anything touches the store.
struct RunInputs {
  nlohmann::json script;  // the steps; by default 60 frames and a dump labelled "end"
  std::unique_ptr<std::ofstream> dumpFile;
  std::ostream* dumpOut = nullptr;  // the dump file, or standard output
  std::unique_ptr<SongFile> song;   // --song, checked whole; it fills its clip while the game runs
};

int exportSongMode(const LaunchOptions& options);
// An exit code when the launch stops here (the message is on standard error).
std::optional<int> prepareRun(const LaunchOptions& options, RunInputs& inputs);
int screenshotMode(Session& session, RunInputs& inputs, const LaunchOptions& options);
// Plays in a window until it closes: 0, or 2 on a wiring fault (WiringError). Nothing, with a
// line on standard error, when there is no display, so the caller runs headless instead.
std::optional<int> windowedMode(Session& session, const LaunchOptions& options);
int headlessMode(Session& session, RunInputs& inputs, const LaunchOptions& options);
// `exit`, or 1 with a line on standard error when what went to standard output could not be
// written (a full disk, a closed pipe) and nothing else failed first.
int standardOutputChecked(int exit);

}  // namespace kelvora::app
