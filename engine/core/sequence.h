#pragma once
// Timed sequences: C++20 coroutines that run across frames. Every wait says which clock it counts:
//   co_await waitSeconds(0.3);      // scaled game time: stands still while the time scale is 0
//   co_await waitRealSeconds(1.0);  // real time: runs while the game is frozen
//   co_await nextFrame();           // resumes in the next frame's sequence phase
// A sequence is started by Component::startSequence and owned by the engine's scheduler.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/sequence_frames.h"

namespace kelvora {

enum class WaitClock { None, NextFrame, Scaled, Real };

class Sequence {
 public:
  struct promise_type {
    WaitClock clock = WaitClock::None;
    double seconds = 0;   // duration asked for by the last wait
    double deadline = 0;  // set by the scheduler from the clock it names
    long long frame = 0;  // frame in which the last wait began (for NextFrame)
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Frames come from a pool (sequence_frames.h): starting a sequence in a frame allocates nothing.
    static void* operator new(std::size_t size) { return allocateSequenceFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { releaseSequenceFrame(frame, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

struct SequenceWait {
  WaitClock clock;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().clock = clock;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

inline SequenceWait waitSeconds(double seconds) { return {WaitClock::Scaled, seconds}; }
inline SequenceWait waitRealSeconds(double seconds) { return {WaitClock::Real, seconds}; }
inline SequenceWait nextFrame() { return {WaitClock::NextFrame, 0}; }

}  // namespace kelvora
