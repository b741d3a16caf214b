/*
 * Sorts SDL events into queues of touch samples and mouse edges, while keys, wheel and pad buttons
 * go straight to the InputState during handle(). endFrame() then takes at most one touch sample
 * and one mouse edge from the queues, so quick changes spread over later frames in order. One
 * source, finger or mouse, owns the first touch at a time. The state of all pads is merged into
 * one set of buttons and one stick.
 */
#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace kelvora {

SdlInput::~SdlInput() {
  // Once the controller subsystem is down there is nothing left to close, so the pad handles are
  // left alone.
  if (!padsStarted_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::startPads(std::string& why) {
  // A repeated call takes no second reference on the subsystem, so the single SDL_QuitSubSystem in
  // the destructor balances it. After a failure the flag stays false and a later call tries again.
  if (padsStarted_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    why = SDL_GetError();
    return false;
  }
  padsStarted_ = true;
  return true;
}

SdlInput::Pad* SdlInput::pad(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void SdlInput::padAdded(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::info(std::string("a gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  // The added event carries a device index, while later events carry the instance id, so pads are
  // stored and found by the latter.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pad(id)) {  // reported twice (at start and as added): it is open already
    SDL_GameControllerClose(c);
    return;
  }
  const char* name = SDL_GameControllerName(c);
  Log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
  pads_.push_back(Pad{c, id, 0, {}});
}

void SdlInput::padRemoved(SDL_JoystickID id, InputState& input) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  // Copied before the erase, since the pad must be gone from the list before anyPadHolds can tell
  // whether another pad still holds each button.
  const unsigned held = it->held;
  if (it->controller) SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  Log::info("gamepad disconnected");
  for (int b = 0; b < kPadButtonCount; ++b)
    if ((held & (1u << b)) && !anyPadHolds(1u << b)) input.releasePad(static_cast<PadButton>(b));
}

bool SdlInput::anyPadHolds(unsigned bit) const {
  return std::any_of(pads_.begin(), pads_.end(), [bit](const Pad& p) { return (p.held & bit) != 0; });
}

void SdlInput::padButton(SDL_JoystickID id, int button, bool down, InputState& input) {
  Pad* p = pad(id);
  if (!p || button < 0 || button >= kPadButtonCount) return;
  const unsigned bit = 1u << button;
  // Only a change in the merged state reaches the game: if two pads hold the same button, letting
  // go on one reports nothing, and letting go on the second reports the release.
  const bool before = anyPadHolds(bit);
  p->held = down ? p->held | bit : p->held & ~bit;
  const bool after = anyPadHolds(bit);
  if (after && !before) input.pressPad(static_cast<PadButton>(button));
  if (!after && before) input.releasePad(static_cast<PadButton>(button));
}

// The pad pushed furthest wins; sticks are not added together. Its direction is kept and its
// length rescaled: (0.5, 0) gives (0.5 - 0.25) / 0.75, about (0.33, 0). The early return for small
// travel also avoids dividing by zero.
glm::vec2 SdlInput::stick() const {
  glm::vec2 best{0.0f};
  for (const Pad& p : pads_)
    if (glm::length(p.stick) > glm::length(best)) best = p.stick;
  const float travel = glm::length(best);
  if (travel <= kStickDeadZone) return glm::vec2(0.0f);
  const float scaled = std::min(1.0f, (travel - kStickDeadZone) / (1.0f - kStickDeadZone));
  return best / travel * scaled;
}

void SdlInput::setWindowSize(int width, int height) {
  // At least 1 each way, so a size of zero never reaches the viewport fit.
  windowSize_ = {std::max(width, 1), std::max(height, 1)};
  viewport_ = ReferenceViewport::fit(windowSize_.x, windowSize_.y);
}

glm::vec2 SdlInput::toReference(float windowX, float windowY) const {
  return viewport_.toReference({windowX, static_cast<float>(windowSize_.y) - windowY});
}

std::string SdlInput::keyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

void SdlInput::beginFrame(InputState& input) { input.beginFrame(); }

void SdlInput::touchBegan(Source source, glm::vec2 p) {
  source_ = source;
  touchPos_ = p;
  touchQueue_.push_back(Touch{0, p, {}, TouchPhase::Began});
}

// Only a Moved sample at the back of the queue is overwritten, so a waiting Began or Ended keeps
// its own position.
void SdlInput::touchMoved(glm::vec2 p) {
  touchPos_ = p;
  // Motion within one frame is one Moved sample.
  if (!touchQueue_.empty() && touchQueue_.back().phase == TouchPhase::Moved) touchQueue_.back().position = p;
  else touchQueue_.push_back(Touch{0, p, {}, TouchPhase::Moved});
}

// The source is freed at once, even though the sample may wait some frames, so a new press can
// queue its Began behind this one.
void SdlInput::touchEnded(glm::vec2 p, TouchPhase phase) {
  source_ = Source::None;
  touchPos_ = p;
  touchQueue_.push_back(Touch{0, p, {}, phase});
}

bool SdlInput::handle(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_FINGERDOWN: {
      // Ending the mouse's touch clears the source, so the check below lets the finger in. The
      // later mouse release then finds the source is Finger and leaves the touch alone.
      if (source_ == Source::Mouse) touchEnded(touchPos_, TouchPhase::Canceled);  // a finger takes over
      if (source_ != Source::None) return true;  // a second finger: only the first is tracked
      finger_ = e.tfinger.fingerId;
      // SDL gives finger positions as 0..1 of the window, so they are scaled to screen points
      // first.
      touchBegan(Source::Finger, toReference(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y));
      return true;
    }
    case SDL_FINGERMOTION:
      if (source_ == Source::Finger && e.tfinger.fingerId == finger_)
        touchMoved(toReference(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y));
      return true;
    case SDL_FINGERUP:
      if (source_ == Source::Finger && e.tfinger.fingerId == finger_)
        touchEnded(toReference(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y), TouchPhase::Ended);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 p = toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mousePos_ = p;
      // Drops an edge that changes nothing, such as the real button release arriving after
      // cancelPress() has already queued one.
      if (down == mouseIsDown_) return true;
      mouseIsDown_ = down;
      mouseQueue_.push_back({down, p});
      if (e.button.which != SDL_TOUCH_MOUSEID) {
        if (down && source_ == Source::None) touchBegan(Source::Mouse, p);
        else if (!down && source_ == Source::Mouse) touchEnded(p, TouchPhase::Ended);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const glm::vec2 p = toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      mousePos_ = p;
      if (e.motion.which != SDL_TOUCH_MOUSEID && source_ == Source::Mouse) touchMoved(p);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports reversed signs; undoing that gives one direction on every setting.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.addWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      return true;
    }
    case SDL_KEYDOWN:
      // Auto-repeat is skipped, so holding a key counts as one press.
      if (!e.key.repeat) input.pressKey(keyName(e.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      input.releaseKey(keyName(e.key.keysym.sym));
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      padAdded(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      padRemoved(e.cdevice.which, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = pad(e.caxis.which);
      if (!p) return true;
      // The axis runs from -32768 to 32767, so the lowest value lands just below -1 and is
      // clamped.
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stick.x = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stick.y = -v;  // SDL's y grows downwards
      return true;
    }
    default:
      return false;
  }
}

// There is no InputState here, so the touch and mouse releases are queued and the pad releases are
// left to a flag, all delivered by endFrame(). Pad masks are cleared now, so a button still held
// down counts again only after a new press event.
void SdlInput::cancelPress() {
  for (Pad& p : pads_) {
    p.held = 0;
    p.stick = glm::vec2(0.0f);
  }
  releasePads_ = true;
  if (source_ != Source::None) touchEnded(touchPos_, TouchPhase::Canceled);
  if (mouseIsDown_) {
    mouseIsDown_ = false;
    mouseQueue_.push_back({false, mousePos_});
  }
}

void SdlInput::endFrame(InputState& input) {
  // One sample a frame: a press and release handled together show Began in this frame and Ended in
  // the next. With nothing waiting, a press still down is reported as resting where it was last
  // shown.
  if (!touchQueue_.empty()) {
    const Touch t = touchQueue_.front();
    touchQueue_.pop_front();
    lastReported_ = t.position;
    input.feedFirstTouch(t.position, t.phase);
  } else if (source_ != Source::None) {
    input.feedFirstTouch(lastReported_, TouchPhase::Stationary);
  }

  // An edge sets down or up for one frame only, while mouseHeld_ carries the held state through
  // frames without edges. It follows the reported edges, not mouseIsDown_, which may already be
  // ahead of the queue.
  if (!mouseQueue_.empty()) {
    const MouseEdge edge = mouseQueue_.front();
    mouseQueue_.pop_front();
    mouseHeld_ = edge.down;
    // While more edges wait, the position is the edge's; afterwards the latest.
    input.setMouse(mouseQueue_.empty() ? mousePos_ : edge.position, edge.down, edge.down, !edge.down);
  } else {
    input.setMouse(mousePos_, false, mouseHeld_, false);
  }

  if (releasePads_) {
    for (int b = 0; b < kPadButtonCount; ++b) input.releasePad(static_cast<PadButton>(b));
    releasePads_ = false;
  }
  // Sent every frame, so the stick also returns to centre after a pad is unplugged or
  // cancelPress() runs.
  input.setPadStick(stick());
  input.setPadCount(padCount());
}

}  // namespace kelvora
