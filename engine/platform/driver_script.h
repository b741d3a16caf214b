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
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/input_state.h"

namespace kelvora {

class Engine;

// A bad script (unreadable, not an array, an unknown or malformed step). The driver exits 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DriverScript {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // Parses and checks the whole script before anything runs; throws ScriptError. A "call"
  // must name a registered class and one of its bound operations.
  static nlohmann::json load(const std::string& file);
  static void validate(const nlohmann::json& script);

  // `frame` runs one whole frame (input already queued, engine frame, audio pull).
  DriverScript(Engine& engine, std::ostream& dumpOut, std::function<void()> frame);

  // Steps provided by later subsystems ("click", "ads", "ad"): handler gets the step's value.
  using StepHandler = std::function<void(const nlohmann::json& value)>;
  void addStepHandler(const std::string& step, StepHandler handler);

  // Runs every step in order; throws ScriptError on a step that cannot run (unknown operation).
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
