// Fuzz target: the window's input path (SdlInput: finger, mouse, wheel, key and window events
// into the per-frame InputState, as the windowed backend feeds it, frames ending at points the
// input chooses). Whatever the events, the first touch stays one finger with a finite position
// while the window's size is sane, and every sample is one of the five phases.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/input/input_state.h"
#include "engine/platform/sdl_input.h"
#include "fuzz/fuzz_check.h"

using namespace kelvora;

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  template <class T>
  T take() {
    T out{};
    const size_t n = std::min(sizeof(T), size_ - std::min(at_, size_));
    if (n) std::memcpy(&out, data_ + at_, n);
    at_ += sizeof(T);
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  SdlInput sdl;
  InputState input;
  bool saneWindow = true;
  sdl.beginFrame(input);
  while (!in.empty()) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    const uint8_t kind = in.take<uint8_t>();
    switch (kind % 12) {
      case 0: e.type = SDL_FINGERDOWN; break;
      case 1: e.type = SDL_FINGERMOTION; break;
      case 2: e.type = SDL_FINGERUP; break;
      case 3: e.type = SDL_MOUSEBUTTONDOWN; break;
      case 4: e.type = SDL_MOUSEBUTTONUP; break;
      case 5: e.type = SDL_MOUSEMOTION; break;
      case 6: e.type = SDL_MOUSEWHEEL; break;
      case 7: e.type = SDL_KEYDOWN; break;
      case 8: e.type = SDL_KEYUP; break;
      case 9: {  // the window resized, as the backend passes it on
        const int w = in.take<int16_t>(), h = in.take<int16_t>();
        sdl.setWindowSize(w, h);
        saneWindow = w >= 1 && h >= 1;
        continue;
      }
      case 10:
        sdl.cancelPress();  // focus lost
        continue;
      default:  // the frame ends: the game reads its input, the next begins
        sdl.endFrame(input);
        fuzz::require(input.touchCount() <= 1, "one first touch per frame");
        for (int t = 0; t < input.touchCount(); ++t) {
          const Touch& touch = input.touch(t);
          const int phase = static_cast<int>(touch.phase);
          fuzz::require(phase >= 0 && phase <= static_cast<int>(TouchPhase::Canceled), "a touch phase is one of five");
          if (saneWindow)
            fuzz::require(std::isfinite(touch.position.x) && std::isfinite(touch.position.y), "a touch lies somewhere");
        }
        sdl.beginFrame(input);
        continue;
    }
    // Event fields from the input, with finger coordinates normalised as SDL gives them.
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) {
      e.tfinger.fingerId = in.take<uint8_t>() % 3;
      e.tfinger.x = static_cast<float>(in.take<uint16_t>()) / 65535.0f;
      e.tfinger.y = static_cast<float>(in.take<uint16_t>()) / 65535.0f;
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      e.button.button = in.take<uint8_t>() % 4;
      e.button.which = in.take<uint8_t>() % 2 ? SDL_TOUCH_MOUSEID : 0;
      e.button.x = in.take<int16_t>();
      e.button.y = in.take<int16_t>();
    } else if (e.type == SDL_MOUSEMOTION) {
      e.motion.which = in.take<uint8_t>() % 2 ? SDL_TOUCH_MOUSEID : 0;
      e.motion.x = in.take<int16_t>();
      e.motion.y = in.take<int16_t>();
    } else if (e.type == SDL_MOUSEWHEEL) {
      e.wheel.direction = in.take<uint8_t>() % 2;
      e.wheel.preciseX = static_cast<float>(in.take<int8_t>()) / 4;
      e.wheel.preciseY = static_cast<float>(in.take<int8_t>()) / 4;
    } else {
      e.key.repeat = in.take<uint8_t>() % 2;
      e.key.keysym.sym = in.take<int32_t>();
    }
    sdl.handle(e, input);
  }
  sdl.endFrame(input);
  return 0;
}
