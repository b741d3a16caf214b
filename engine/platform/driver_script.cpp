/*
 * Checks a whole JSON script of input and control steps, then plays it against an Engine frame by
 * frame. load and parse turn text into validated JSON, and run validates again because it takes
 * any JSON value. Steps for keys, pad, stick and pointer queue their input; runFrame hands it to
 * the InputState just before the frame callback. Queued input thus waits for a step that runs
 * frames, such as frames, seconds or tap.
 */
#include "engine/platform/driver_script.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/operations.h"

namespace kelvora {

namespace {

// The names validate accepts. click, wheel, ads and ad have no branch in runStep, so each needs a
// handler from addStepHandler or the run stops on reaching it.
const std::set<std::string> kStepNames = {"frames", "seconds", "touch", "mouse", "tap", "key", "click",
                                          "call",   "ads",     "ad",    "pause", "focus", "dump", "wheel",
                                          "clock",  "pad",     "stick"};

std::string where(size_t index) { return "script step " + std::to_string(index + 1) + ": "; }

// A text from the script as a message shows it: at most 60 bytes, cut between characters.
// (Control characters are escaped where the line is printed.)
std::string excerpt(std::string_view text) {
  constexpr size_t kMax = 60;
  if (text.size() <= kMax) return std::string(text);
  // text[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the cut
  // would split a character, so it moves back: a three-byte character at bytes 59 to 61 moves the
  // cut to 59 and is dropped whole.
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string inQuotes(std::string_view text) { return "\"" + excerpt(text) + "\""; }

bool isCoordinate(const nlohmann::json& v) {
  return v.is_number() && std::fabs(v.get<double>()) <= DriverScript::kMaxCoordinate;
}

// An object with coordinates "x" and "y" and no keys beyond `keys`.
bool isPoint(const nlohmann::json& v, std::initializer_list<const char*> keys = {}) {
  if (!v.is_object() || !v.contains("x") || !v.contains("y") || !isCoordinate(v["x"]) || !isCoordinate(v["y"]))
    return false;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "x" && it.key() != "y" &&
        std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      return false;
  return true;
}

// Wheel notches: a number within +-1000.
bool isNotches(const nlohmann::json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1000; }

// A JSON integer within lo..hi (nlohmann keeps large ones unsigned; neither form may wrap).
bool isWholeIn(const nlohmann::json& v, long long lo, long long hi) {
  // Compared as unsigned, because 18446744073709551615 read as a signed number would be -1 and
  // pass as an "arg". The lower bounds in use are 0 and INT_MIN, and no unsigned value falls below
  // either.
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(hi) && lo <= 0;
  if (!v.is_number_integer()) return false;
  const long long n = v.get<long long>();
  return n >= lo && n <= hi;
}

// The names the window gives keys: SDL's, in lower case ("space", "left", "a").
bool isKeyName(const std::string& key) {
  if (SDL_GetKeyFromName(key.c_str()) == SDLK_UNKNOWN) return false;
  return std::none_of(key.begin(), key.end(), [](unsigned char c) { return std::isupper(c); });
}

// "Canvas/Panel/Button": names between single slashes, none empty.
bool isObjectPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  return path.find("//") == std::string::npos;
}

// A call names a registered class and one of its operations; which live component answers it
// is only known when the step runs.
void checkCallTarget(const std::string& target, size_t index) {
  const size_t dot = target.find('.');
  const std::string cls = target.substr(0, dot);
  const std::string op = target.substr(dot + 1);
  // A known operation that is not bound yet passes here; call throws if it is still unbound when
  // the step is reached.
  if (Operations::status(cls, op) == Operations::Status::Unknown)
    throw ScriptError(where(index) + "call " + excerpt(target) + ": " + Operations::unboundReason(cls, op));
  Operations::check(cls, op, [&] { return where(index) + "call"; });  // warns about a name not available yet
}

long long stepFrames(const nlohmann::json& step) {
  if (step.contains("frames")) return step["frames"].get<long long>();
  // Rounds up to whole frames. Taking 1e-9 off first keeps a quotient such as 3.0000000000000004
  // from becoming 4, while 3.2 still gives 4. runStep repeats this formula, and the two must agree
  // for the frame limit to hold.
  if (step.contains("seconds"))
    return static_cast<long long>(std::ceil(step["seconds"].get<double>() / DriverScript::kFrameSeconds - 1e-9));
  if (step.contains("tap") || step.contains("click")) return 2;
  if (step.contains("wheel")) return 1;
  return 0;
}

}  // namespace

nlohmann::json DriverScript::load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError("cannot read script " + file);
  std::string text;
  char buffer[65536];
  // The last read usually falls short and fails, yet gcount tells how many bytes it brought. For
  // 100000 bytes the reads give 65536, then 34464 with a failure, then 0, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
      throw ScriptError("script " + file + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
  }
  // Reaching the end sets eofbit and failbit, which is normal; badbit means the read itself broke
  // and the text may be cut short.
  if (in.bad()) throw ScriptError("cannot read script " + file);
  return parse(text, "script " + file);
}

nlohmann::json DriverScript::parse(std::string_view text, const std::string& name) {
  if (text.size() > kMaxScriptBytes)
    throw ScriptError(name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
  // The JSON reader would take a NUL byte for the end of the text and run what came before.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw ScriptError(name + " holds a NUL byte at byte " + std::to_string(nul + 1));
  bool tooDeep = false;
  // Returning false makes the reader discard values, which could leave a script with parts
  // missing. The flag records that this happened, so the result is refused after parsing.
  const nlohmann::json::parser_callback_t depthCheck = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json script;
  try {
    script = nlohmann::json::parse(text.begin(), text.end(), depthCheck);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number beyond a double (1e400): "[json.exception.parse_error.101] parse
    // error at line 1, column 5: ..." without the prefix.
    std::string why = e.what();
    // A syntax error is cut down to its position and cause. A number overflow has no " at line "
    // and loses just its bracketed prefix.
    if (const size_t at = why.find(" at line "); at != std::string::npos) why = why.substr(at + 1);
    else if (const size_t end = why.find("] "); why.starts_with("[json.exception.") && end != std::string::npos)
      why = why.substr(end + 2);
    throw ScriptError(name + " is not valid JSON (" + why + ")");
  }
  if (tooDeep) throw ScriptError(name + " nests arrays and objects more than " + std::to_string(kMaxDepth) + " deep");
  validate(script);
  return script;
}

// Throws at the first wrong step, so a mistake in step 40 keeps step 1 from running. runStep and
// stepFrames convert values without testing their types and depend on these checks.
void DriverScript::validate(const nlohmann::json& script) {
  if (!script.is_array()) throw ScriptError("the script must be a JSON array of steps");
  long long total = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    const auto& step = script[i];
    if (!step.is_object() || step.empty()) throw ScriptError(where(i) + "a step must be an object");
    std::string name;
    // Finds the one key that names the step, with "arg" set aside: {"arg": 3} alone leaves the
    // name empty. Two names in one object are refused, since runStep would act on one and ignore
    // the other.
    for (auto it = step.begin(); it != step.end(); ++it) {
      if (it.key() == "arg") continue;
      if (!kStepNames.count(it.key())) throw ScriptError(where(i) + "unknown step " + inQuotes(it.key()));
      if (!name.empty()) throw ScriptError(where(i) + "one step per object (\"" + name + "\", \"" + it.key() + "\")");
      name = it.key();
    }
    if (name.empty()) throw ScriptError(where(i) + "\"arg\" without \"call\"");
    if (name != "call" && step.contains("arg")) throw ScriptError(where(i) + "\"arg\" belongs to a \"call\" step");
    const auto& v = step[name];
    auto fail = [&](const std::string& what) { throw ScriptError(where(i) + "\"" + name + "\" " + what); };
    // A value that is not a string reads as empty, so the click, dump and key checks below refuse
    // it without a type test of their own.
    auto text = [&] { return v.is_string() ? v.get<std::string>() : std::string(); };
    if (name == "frames" && !isWholeIn(v, 0, kMaxStepFrames))
      fail("needs a whole number from 0 to " + std::to_string(kMaxStepFrames));
    if (name == "seconds" &&
        !(v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxStepFrames * kFrameSeconds))
      fail("needs a number of seconds from 0 to " + std::to_string(std::llround(kMaxStepFrames * kFrameSeconds)));
    if (name == "touch") {
      TouchPhase phase;
      if (!isPoint(v, {"phase"}) || !v.contains("phase") || !v["phase"].is_string() ||
          !parseTouchPhase(v["phase"].get<std::string>(), phase))
        fail("needs {\"phase\": Began|Moved|Stationary|Ended|Canceled, \"x\": .., \"y\": ..} with x and y within " +
             std::to_string(std::llround(kMaxCoordinate)));
    }
    if (name == "mouse") {
      const bool ok = isPoint(v, {"button"}) && v.contains("button") && v["button"].is_string() &&
                      std::set<std::string>{"down", "held", "up"}.count(v["button"].get<std::string>());
      if (!ok)
        fail("needs {\"button\": down|held|up, \"x\": .., \"y\": ..} with x and y within " +
             std::to_string(std::llround(kMaxCoordinate)));
    }
    if (name == "tap" && !(v.is_array() && v.size() == 2 && isCoordinate(v[0]) && isCoordinate(v[1])))
      fail("needs [x, y] with x and y within " + std::to_string(std::llround(kMaxCoordinate)));
    if ((name == "click" || name == "dump") && text().empty()) fail("needs a non-empty text");
    if (name == "key" && !isKeyName(text()))
      fail("needs a key name as the window reports it (lower case: space, left, a, ...), not " + inQuotes(text()));
    if (name == "click" && !isObjectPath(text()))
      fail("needs an object path such as Canvas/Panel/Button, not " + inQuotes(text()));
    if (name == "call") {
      if (!v.is_string() || v.get<std::string>().find('.') == std::string::npos) fail("needs \"Class.Operation\"");
      if (step.contains("arg") && !isWholeIn(step["arg"], INT_MIN, INT_MAX))
        fail("takes an integer \"arg\" from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
      checkCallTarget(v.get<std::string>(), i);
    }
    if ((name == "pause" || name == "focus") && !v.is_boolean()) fail("needs true or false");
    if (name == "wheel" && !(isPoint(v, {"dy", "dx"}) && v.contains("dy") && isNotches(v["dy"]) &&
                             (!v.contains("dx") || isNotches(v["dx"]))))
      fail("needs {\"x\": .., \"y\": .., \"dy\": notches} (and an optional \"dx\"), notches within 1000");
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
                      v["advance_hours"].get<double>() >= 0 && v["advance_hours"].get<double>() <= kMaxClockHours;
      if (!ok)
        fail("needs {\"advance_hours\": H} with a number of hours from 0 to " + std::to_string(std::llround(kMaxClockHours)));
    }
    if (name == "ad" && !(v.is_string() && std::set<std::string>{"complete", "skip", "fail"}.count(v.get<std::string>())))
      fail("needs complete, skip or fail");
    // Added once the value has passed its checks, since stepFrames converts it as it is. Testing
    // after each step stops the sum soon after it passes the limit.
    total += stepFrames(step);
    if (total > kMaxScriptFrames)
      throw ScriptError(where(i) + "the script runs more than " + std::to_string(kMaxScriptFrames) +
                        " frames (a day of real time)");
  }
}

long long DriverScript::framesOf(const nlohmann::json& script) {
  long long total = 0;
  for (const auto& step : script) total += stepFrames(step);
  return total;
}

DriverScript::DriverScript(Engine& engine, std::ostream& dumpOut, std::function<void()> frame)
    : engine_(engine), dumpOut_(dumpOut), frame_(std::move(frame)) {}

// A second handler for a name replaces the first. Steps that runStep handles itself never reach
// one.
void DriverScript::addStepHandler(const std::string& step, StepHandler handler) {
  handlers_[step] = std::move(handler);
}

void DriverScript::run(const nlohmann::json& script) {
  validate(script);
  for (size_t i = 0; i < script.size(); ++i) {
    try {
      // Failures known only at run time, such as a call with no live component, get the same step
      // number in front as validation errors.
      runStep(script[i]);
    } catch (const ScriptError& e) {
      throw ScriptError(where(i) + e.what());
    }
  }
}

void DriverScript::runFrame() {
  InputState& in = engine_.input();
  in.beginFrame();
  // Keys pressed in the last frame go up before new ones go down, so a key step lasts one frame
  // and the same key can be pressed again in the next.
  for (auto& key : keysToRelease_) in.releaseKey(key);
  keysToRelease_.clear();
  // The whole queue goes down in one frame: two key steps with no frame between them act as keys
  // pressed together.
  while (!keysToPress_.empty()) {
    in.pressKey(keysToPress_.front());
    keysToRelease_.push_back(keysToPress_.front());
    keysToPress_.pop_front();
  }
  for (PadButton b : padToRelease_) in.releasePad(b);
  padToRelease_.clear();
  // Changes apply in script order. A tap is noted for release at the next frame, while {"down":
  // true} has no release of its own and waits for a step that sends false.
  while (!padChanges_.empty()) {
    const PadChange c = padChanges_.front();
    padChanges_.pop_front();
    if (c.down) in.pressPad(c.button);
    else in.releasePad(c.button);
    if (c.tap) padToRelease_.push_back(c.button);
  }
  if (stick_) in.setPadStick(*stick_);
  stick_.reset();
  // One sample a frame, unlike keys, so that a press and its release fall in different frames.
  // Three touch steps followed by one frame deliver the first and leave two waiting.
  if (!samples_.empty()) {
    Sample s = samples_.front();
    samples_.pop_front();
    if (s.hasTouch) in.feedFirstTouch(s.touch.position, s.touch.phase);
    if (s.hasMouse) in.setMouse(s.mouse, s.mouseDown, s.mouseHeld, s.mouseUp);
  } else if (in.mouseHeld()) {
    // No sample is due but the button is still held: it is reported again without the down flag,
    // so the press lasts one frame and the hold goes on until a mouse step says up.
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
    // With no samples waiting, the first frame below delivers the press and the second the
    // release.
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
    // A missing "arg" travels as JSON null, which call turns into an empty optional, so an
    // operation can tell it from 0.
    call(step["call"].get<std::string>(), step.contains("arg") ? step["arg"] : nlohmann::json());
  } else if (step.contains("pause")) {
    engine_.setAppPaused(step["pause"].get<bool>());
  } else if (step.contains("focus")) {
    engine_.setAppFocused(step["focus"].get<bool>());
  } else if (step.contains("dump")) {
    writeDump(step["dump"].get<std::string>());
  } else if (step.contains("clock")) {
    // Hours to seconds: 1.5 advances the clock by 5400. validate refuses negative hours, so this
    // step cannot turn it back.
    engine_.wallClock().advance(step["clock"]["advance_hours"].get<double>() * 3600.0);
  } else {
    // The first key is the step's name, because validate allows a second key only beside "call".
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
  // Looked up when the step runs, as earlier steps may have changed which components are live.
  Component* c = engine_.findFirstByClass(cls);
  if (!c) throw ScriptError("call " + excerpt(target) + ": no live " + cls + " in the loaded scenes");
  const BoundOperation* bound = Operations::find(cls, op);
  if (!bound) throw ScriptError("call " + excerpt(target) + ": " + Operations::unboundReason(cls, op));
  bound->call(*c, arg.is_number_integer() ? std::optional<int>(arg.get<int>()) : std::nullopt);
}

void DriverScript::writeDump(const std::string& label) {
  // Cleared so that an older error is not reported as the cause if this write fails.
  errno = 0;
  // Texts from the store or the log need not be valid UTF-8: such bytes become U+FFFD, so the
  // line stays valid JSON.
  dumpOut_ << engine_.dump(label).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing pushes buffered bytes out now, so a failed write shows in the test below and is tied
  // to this dump instead of a later one.
  dumpOut_.flush();
  if (!dumpOut_) throw DumpWriteError(errno ? std::strerror(errno) : "the stream failed");
}

}  // namespace kelvora
