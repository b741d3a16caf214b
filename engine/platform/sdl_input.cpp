#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cctype>

namespace kelvora {

void SdlInput::setWindowSize(int width, int height) {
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

void SdlInput::touchMoved(glm::vec2 p) {
  touchPos_ = p;
  // Motion within one frame is one Moved sample.
  if (!touchQueue_.empty() && touchQueue_.back().phase == TouchPhase::Moved) touchQueue_.back().position = p;
  else touchQueue_.push_back(Touch{0, p, {}, TouchPhase::Moved});
}

void SdlInput::touchEnded(glm::vec2 p, TouchPhase phase) {
  source_ = Source::None;
  touchPos_ = p;
  touchQueue_.push_back(Touch{0, p, {}, phase});
}

bool SdlInput::handle(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_FINGERDOWN: {
      if (source_ == Source::Mouse) touchEnded(touchPos_, TouchPhase::Canceled);  // a finger takes over
      if (source_ != Source::None) return true;  // a second finger: only the first is tracked
      finger_ = e.tfinger.fingerId;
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
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.addWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      return true;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat) input.pressKey(keyName(e.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      input.releaseKey(keyName(e.key.keysym.sym));
      return true;
    default:
      return false;
  }
}

void SdlInput::cancelPress() {
  if (source_ != Source::None) touchEnded(touchPos_, TouchPhase::Canceled);
  if (mouseIsDown_) {
    mouseIsDown_ = false;
    mouseQueue_.push_back({false, mousePos_});
  }
}

void SdlInput::endFrame(InputState& input) {
  if (!touchQueue_.empty()) {
    const Touch t = touchQueue_.front();
    touchQueue_.pop_front();
    lastReported_ = t.position;
    input.feedFirstTouch(t.position, t.phase);
  } else if (source_ != Source::None) {
    input.feedFirstTouch(lastReported_, TouchPhase::Stationary);
  }

  if (!mouseQueue_.empty()) {
    const MouseEdge edge = mouseQueue_.front();
    mouseQueue_.pop_front();
    mouseHeld_ = edge.down;
    // While more edges wait, the position is the edge's; afterwards the latest.
    input.setMouse(mouseQueue_.empty() ? mousePos_ : edge.position, edge.down, edge.down, !edge.down);
  } else {
    input.setMouse(mousePos_, false, mouseHeld_, false);
  }
}

}  // namespace kelvora
