#pragma once
// PlayHead: where a voice is in its clip and whether it plays, packed into one atomic
// word so the main thread (play, pause, stop, seek) and the audio thread (advancing
// the position, reaching the end) never tear each other's changes.
//
// Word layout: generation (14 bits) | state (2 bits) | frame (48 bits).
// Every main-thread command bumps the generation. The audio thread writes back with a
// compare-exchange against the word it read, so when a command lands during a mix the
// command wins and the mix's result is dropped.
#include <atomic>
#include <cstdint>

namespace kelvora {

class PlayHead {
 public:
  enum class State : uint32_t { Stopped = 0, Playing = 1, Paused = 2, Done = 3 };

  struct Snapshot {
    uint64_t word = 0;
    State state() const { return static_cast<State>((word >> kFrameBits) & 3u); }
    int64_t frame() const { return static_cast<int64_t>(word & kFrameMask); }
  };

  Snapshot load() const { return {word_.load(std::memory_order_seq_cst)}; }

  // Main thread: sets state and frame, bumping the generation.
  void command(State state, int64_t frame) {
    uint64_t seen = word_.load(std::memory_order_relaxed);
    while (!word_.compare_exchange_weak(seen, next(seen, state, frame), std::memory_order_seq_cst)) {
    }
  }
  // Main thread: sets state and frame only if the current state is `from`.
  bool commandIf(State from, State state, int64_t frame) {
    uint64_t seen = word_.load(std::memory_order_relaxed);
    while (Snapshot{seen}.state() == from) {
      if (word_.compare_exchange_weak(seen, next(seen, state, frame), std::memory_order_seq_cst))
        return true;
    }
    return false;
  }
  // Main thread: moves the frame, keeping the state.
  void seek(int64_t frame) {
    uint64_t seen = word_.load(std::memory_order_relaxed);
    while (!word_.compare_exchange_weak(seen, next(seen, Snapshot{seen}.state(), frame),
                                        std::memory_order_seq_cst)) {
    }
  }
  // Audio thread: writes a new state and frame unless a command came in since `seen`.
  bool advance(Snapshot seen, State state, int64_t frame) {
    uint64_t expected = seen.word;
    const uint64_t generation = seen.word & ~(kStateMask | kFrameMask);
    return word_.compare_exchange_strong(expected, generation | pack(state, frame),
                                         std::memory_order_seq_cst);
  }

 private:
  static constexpr int kFrameBits = 48;
  static constexpr uint64_t kFrameMask = (uint64_t{1} << kFrameBits) - 1;
  static constexpr uint64_t kStateMask = uint64_t{3} << kFrameBits;
  static constexpr uint64_t kGenerationOne = uint64_t{1} << (kFrameBits + 2);

  static uint64_t pack(State state, int64_t frame) {
    const uint64_t f = frame < 0 ? 0 : static_cast<uint64_t>(frame) & kFrameMask;
    return (static_cast<uint64_t>(state) << kFrameBits) | f;
  }
  static uint64_t next(uint64_t seen, State state, int64_t frame) {
    const uint64_t generation = (seen & ~(kStateMask | kFrameMask)) + kGenerationOne;  // wraps
    return generation | pack(state, frame);
  }

  std::atomic<uint64_t> word_{0};
};

}  // namespace kelvora
