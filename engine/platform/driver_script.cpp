#include "engine/platform/driver_script.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/operations.h"

namespace kelvora {

namespace {

const std::set<std::string> kStepNames = {"frames", "seconds", "touch", "mouse", "tap", "key", "click",
                                          "call",   "ads",     "ad",    "pause", "focus", "dump", "wheel",
                                          "clock",  "pad",     "stick"};

std::string where(size_t index) { return "script step " + std::to_string(index + 1) + ": "; }

bool isPoint(const nlohmann::json& v) {
  return v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number();
}

// A call names a registered class and one of its operations; which live component answers it
// is only known when the step runs.
void checkCallTarget(const std::string& target, size_t index) {
  const size_t dot = target.find('.');
  const std::string cls = target.substr(0, dot);
  const std::string op = target.substr(dot + 1);
  if (Operations::status(cls, op) == Operations::Status::Unknown)
    throw ScriptError(where(index) + "call " + target + ": " + Operations::unboundReason(cls, op));
  Operations::check(cls, op, [&] { return where(index) + "call"; });  // warns about a name not available yet
}

}  // namespace

nlohmann::json DriverScript::load(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw ScriptError("cannot read script " + file);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json script = nlohmann::json::parse(text.str(), nullptr, false);
  if (script.is_discarded()) throw ScriptError("script " + file + " is not valid JSON");
  validate(script);
  return script;
}

void DriverScript::validate(const nlohmann::json& script) {
  if (!script.is_array()) throw ScriptError("the script must be a JSON array of steps");
  for (size_t i = 0; i < script.size(); ++i) {
    const auto& step = script[i];
    if (!step.is_object() || step.empty()) throw ScriptError(where(i) + "a step must be an object");
    std::string name;
    for (auto it = step.begin(); it != step.end(); ++it) {
      if (it.key() == "arg") continue;
      if (!kStepNames.count(it.key())) throw ScriptError(where(i) + "unknown step \"" + it.key() + "\"");
      if (!name.empty()) throw ScriptError(where(i) + "one step per object (\"" + name + "\", \"" + it.key() + "\")");
      name = it.key();
    }
    if (name.empty()) throw ScriptError(where(i) + "\"arg\" without \"call\"");
    const auto& v = step[name];
    auto fail = [&](const std::string& what) { throw ScriptError(where(i) + "\"" + name + "\" " + what); };
    if (name == "frames" && !(v.is_number_integer() && v.get<long long>() >= 0)) fail("needs a whole number >= 0");
    if (name == "seconds" && !(v.is_number() && v.get<double>() >= 0)) fail("needs a number of seconds >= 0");
    if (name == "touch") {
      TouchPhase phase;
      if (!isPoint(v) || !v.contains("phase") || !v["phase"].is_string() ||
          !parseTouchPhase(v["phase"].get<std::string>(), phase))
        fail("needs {\"phase\": Began|Moved|Stationary|Ended|Canceled, \"x\": .., \"y\": ..}");
    }
    if (name == "mouse") {
      const bool ok = isPoint(v) && v.contains("button") && v["button"].is_string() &&
                      std::set<std::string>{"down", "held", "up"}.count(v["button"].get<std::string>());
      if (!ok) fail("needs {\"button\": down|held|up, \"x\": .., \"y\": ..}");
    }
    if (name == "tap" && !(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()))
      fail("needs [x, y]");
    if ((name == "key" || name == "click" || name == "dump") && !(v.is_string() && !v.get<std::string>().empty()))
      fail("needs a non-empty text");
    if (name == "call") {
      if (!v.is_string() || v.get<std::string>().find('.') == std::string::npos) fail("needs \"Class.Operation\"");
      if (step.contains("arg") && !step["arg"].is_number_integer()) fail("takes an integer \"arg\"");
      checkCallTarget(v.get<std::string>(), i);
    }
    if ((name == "pause" || name == "focus") && !v.is_boolean()) fail("needs true or false");
    if (name == "wheel" && !(isPoint(v) && v.contains("dy") && v["dy"].is_number() &&
                             (!v.contains("dx") || v["dx"].is_number())))
      fail("needs {\"x\": .., \"y\": .., \"dy\": notches} (and an optional \"dx\")");
    if (name == "pad") {
      PadButton b;
      const bool tap = v.is_string() && parsePadButton(v.get<std::string>(), b);
      const bool hold = v.is_object() && v.size() == 2 && v.contains("button") && v["button"].is_string() &&
                        parsePadButton(v["button"].get<std::string>(), b) && v.contains("down") && v["down"].is_boolean();
      if (!tap && !hold)
        fail("needs a button name (a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, "
             "rightshoulder, dpup, dpdown, dpleft, dpright) or {\"button\": .., \"down\": true|false}");
    }
    if (name == "stick" && !(isPoint(v) && std::abs(v["x"].get<double>()) <= 1 && std::abs(v["y"].get<double>()) <= 1))
      fail("needs {\"x\": -1..1, \"y\": -1..1}");
    if (name == "ads" && !v.is_object()) fail("needs an object of settings");
    if (name == "clock") {
      const bool ok = v.is_object() && v.size() == 1 && v.contains("advance_hours") && v["advance_hours"].is_number() &&
                      std::isfinite(v["advance_hours"].get<double>()) && v["advance_hours"].get<double>() >= 0;
      if (!ok) fail("needs {\"advance_hours\": H} with a number of hours >= 0");
    }
    if (name == "ad" && !(v.is_string() && std::set<std::string>{"complete", "skip", "fail"}.count(v.get<std::string>())))
      fail("needs complete, skip or fail");
  }
}

DriverScript::DriverScript(Engine& engine, std::ostream& dumpOut, std::function<void()> frame)
    : engine_(engine), dumpOut_(dumpOut), frame_(std::move(frame)) {}

void DriverScript::addStepHandler(const std::string& step, StepHandler handler) {
  handlers_[step] = std::move(handler);
}

void DriverScript::run(const nlohmann::json& script) {
  validate(script);
  for (const auto& step : script) runStep(step);
}

void DriverScript::runFrame() {
  InputState& in = engine_.input();
  in.beginFrame();
  for (auto& key : keysToRelease_) in.releaseKey(key);
  keysToRelease_.clear();
  while (!keysToPress_.empty()) {
    in.pressKey(keysToPress_.front());
    keysToRelease_.push_back(keysToPress_.front());
    keysToPress_.pop_front();
  }
  for (PadButton b : padToRelease_) in.releasePad(b);
  padToRelease_.clear();
  while (!padChanges_.empty()) {
    const PadChange c = padChanges_.front();
    padChanges_.pop_front();
    if (c.down) in.pressPad(c.button);
    else in.releasePad(c.button);
    if (c.tap) padToRelease_.push_back(c.button);
  }
  if (stick_) in.setPadStick(*stick_);
  stick_.reset();
  if (!samples_.empty()) {
    Sample s = samples_.front();
    samples_.pop_front();
    if (s.hasTouch) in.feedFirstTouch(s.touch.position, s.touch.phase);
    if (s.hasMouse) in.setMouse(s.mouse, s.mouseDown, s.mouseHeld, s.mouseUp);
  } else if (in.mouseHeld()) {
    in.setMouse(in.mousePosition(), false, true, false);
  }
  frame_();
}

void DriverScript::runStep(const nlohmann::json& step) {
  if (step.contains("frames")) {
    for (long long n = step["frames"].get<long long>(); n > 0; --n) runFrame();
  } else if (step.contains("seconds")) {
    const long long n = static_cast<long long>(std::ceil(step["seconds"].get<double>() / kFrameSeconds - 1e-9));
    for (long long i = 0; i < n; ++i) runFrame();
  } else if (step.contains("touch")) {
    const auto& v = step["touch"];
    Sample s;
    s.hasTouch = true;
    parseTouchPhase(v["phase"].get<std::string>(), s.touch.phase);
    s.touch.position = {v["x"].get<float>(), v["y"].get<float>()};
    samples_.push_back(s);
  } else if (step.contains("mouse")) {
    const auto& v = step["mouse"];
    const std::string button = v["button"];
    Sample s;
    s.hasMouse = true;
    s.mouse = {v["x"].get<float>(), v["y"].get<float>()};
    s.mouseDown = button == "down";
    s.mouseHeld = button != "up";
    s.mouseUp = button == "up";
    // The window reports the mouse as the first touch as well.
    s.hasTouch = true;
    s.touch.position = s.mouse;
    s.touch.phase = button == "down" ? TouchPhase::Began : button == "up" ? TouchPhase::Ended : TouchPhase::Moved;
    samples_.push_back(s);
  } else if (step.contains("tap")) {
    const glm::vec2 p{step["tap"][0].get<float>(), step["tap"][1].get<float>()};
    Sample down;
    down.hasTouch = down.hasMouse = true;
    down.touch.position = down.mouse = p;
    down.touch.phase = TouchPhase::Began;
    down.mouseDown = down.mouseHeld = true;
    Sample up = down;
    up.touch.phase = TouchPhase::Ended;
    up.mouseDown = up.mouseHeld = false;
    up.mouseUp = true;
    samples_.push_back(down);
    samples_.push_back(up);
    runFrame();
    runFrame();
  } else if (step.contains("key")) {
    keysToPress_.push_back(step["key"].get<std::string>());
  } else if (step.contains("pad")) {
    const auto& v = step["pad"];
    PadChange c{};
    if (v.is_string()) {
      parsePadButton(v.get<std::string>(), c.button);
      c.down = c.tap = true;
    } else {
      parsePadButton(v["button"].get<std::string>(), c.button);
      c.down = v["down"].get<bool>();
    }
    padChanges_.push_back(c);
  } else if (step.contains("stick")) {
    stick_ = glm::vec2{step["stick"]["x"].get<float>(), step["stick"]["y"].get<float>()};
  } else if (step.contains("call")) {
    call(step["call"].get<std::string>(), step.contains("arg") ? step["arg"] : nlohmann::json());
  } else if (step.contains("pause")) {
    engine_.setAppPaused(step["pause"].get<bool>());
  } else if (step.contains("focus")) {
    engine_.setAppFocused(step["focus"].get<bool>());
  } else if (step.contains("dump")) {
    writeDump(step["dump"].get<std::string>());
  } else if (step.contains("clock")) {
    engine_.wallClock().advance(step["clock"]["advance_hours"].get<double>() * 3600.0);
  } else {
    const std::string name = step.begin().key();
    auto it = handlers_.find(name);
    if (it == handlers_.end()) throw ScriptError("step \"" + name + "\" is not available in this build");
    it->second(step[name]);
  }
}

void DriverScript::call(const std::string& target, const nlohmann::json& arg) {
  const size_t dot = target.find('.');
  const std::string cls = target.substr(0, dot);
  const std::string op = target.substr(dot + 1);
  Component* c = engine_.findFirstByClass(cls);
  if (!c) throw ScriptError("call " + target + ": no live " + cls + " in the loaded scenes");
  const BoundOperation* bound = Operations::find(cls, op);
  if (!bound) throw ScriptError("call " + target + ": " + Operations::unboundReason(cls, op));
  bound->call(*c, arg.is_number_integer() ? std::optional<int>(arg.get<int>()) : std::nullopt);
}

void DriverScript::writeDump(const std::string& label) {
  dumpOut_ << engine_.dump(label).dump() << '\n';
  dumpOut_.flush();
}

}  // namespace kelvora
