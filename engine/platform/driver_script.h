#pragma once
// The headless driver: runs a JSON script of steps against an Engine and writes dumps.
// Steps (each frame-advancing step runs whole frames of 1/60 s real time):
//   {"frames": N}  {"seconds": S}
//   {"touch": {"phase": "Began", "x": 100, "y": 200}}   one touch sample for the next frame
//   {"mouse": {"button": "down"|"held"|"up", "x": .., "y": ..}}  one mouse sample (and, as a
//       window reports it, the same first-touch sample) for the next frame
//   {"tap": [x, y]}        press and release: runs two frames
//   {"key": "space"}       pressed for the next frame, released in the one after
//   {"pad": "a"}           a gamepad button, pressed for the next frame, released in the one after;
//   {"pad": {"button": "dpleft", "down": true}}  held from the next frame until a step lets go
//   {"stick": {"x": -1, "y": 0}}  the gamepad's left stick rests there from the next frame on
//   {"click": "Object/Path"}  {"call": "Class.Operation", "arg": 3}
//   {"ads": {...}}  {"ad": "complete"|"skip"|"fail"}
//   {"pause": true|false}  {"focus": true|false}  {"dump": "label"}
//   {"wheel": {"x": .., "y": .., "dy": -3}}  mouse wheel notches at a point (one frame)
//   {"clock": {"advance_hours": H}}  moves the engine's wall clock H hours forward at once
// Screen coordinates are pixels with y up on the 720x1280 reference screen.
//
// A script is checked whole before anything runs (load, validate): the text (no NUL byte,
// nothing after the array, at most kMaxScriptBytes, nested at most kMaxDepth deep), every
// step's kind, types and ranges, the frames of each step and of the whole script, the names
// of calls against the registry, the form of click paths and key names. What only the running
// game can tell (which objects are live, whether an ad is on screen) is a ScriptError when the
// step runs; the app then puts the store back as it was (app/store_snapshot.h).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/input/input_state.h"

namespace kelvora {

class Engine;

// A bad script (unreadable, not an array, an unknown or malformed step). The driver exits 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dump line that could not be written (a full disk, a closed pipe). The app exits 1.
class DumpWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DriverScript {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr long long kMaxStepFrames = 216'000;      // one hour of real time
  static constexpr long long kMaxScriptFrames = 5'184'000;  // a day of real time
  static constexpr double kMaxCoordinate = 100'000;         // pixels, either sign
  static constexpr double kMaxClockHours = 87'600;          // one "clock" step: ten years
  static constexpr size_t kMaxScriptBytes = 16u << 20;
  static constexpr int kMaxDepth = 16;                      // arrays and objects within each other

  // Reads, parses and checks the whole script before anything runs; throws ScriptError.
  static nlohmann::json load(const std::string& file);
  // The same for a script's text; `name` is what messages call it.
  static nlohmann::json parse(std::string_view text, const std::string& name);
  // Checks the steps of a parsed script (see above); throws ScriptError naming the step.
  static void validate(const nlohmann::json& script);
  // Frames a checked script runs (tap and click run two each, wheel one).
  static long long framesOf(const nlohmann::json& script);

  // `frame` runs one whole frame (input already queued, engine frame, audio pull).
  DriverScript(Engine& engine, std::ostream& dumpOut, std::function<void()> frame);

  // Steps provided by later subsystems ("click", "ads", "ad"): handler gets the step's value.
  using StepHandler = std::function<void(const nlohmann::json& value)>;
  void addStepHandler(const std::string& step, StepHandler handler);

  // Runs every step in order; throws ScriptError (naming the step) on one that cannot run,
  // DumpWriteError when a dump line cannot be written.
  void run(const nlohmann::json& script);
  // Runs one frame, applying the next queued input samples.
  void runFrame();
  void writeDump(const std::string& label);

 private:
  struct Sample {
    bool hasTouch = false;
    Touch touch;
    bool hasMouse = false;
    glm::vec2 mouse{0.0f};
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
  };
  void runStep(const nlohmann::json& step);
  void call(const std::string& target, const nlohmann::json& arg);

  Engine& engine_;
  std::ostream& dumpOut_;
  std::function<void()> frame_;
  std::map<std::string, StepHandler> handlers_;
  std::deque<Sample> samples_;
  std::deque<std::string> keysToPress_;
  std::vector<std::string> keysToRelease_;
  struct PadChange {
    PadButton button;
    bool down;
    bool tap;  // released again in the frame after
  };
  std::deque<PadChange> padChanges_;
  std::vector<PadButton> padToRelease_;
  std::optional<glm::vec2> stick_;  // for the next frame
};

}  // namespace kelvora
