#pragma once
// SeededRandom: the composer's dice. A splitmix64 stream whose every draw is defined
// here (no standard-library distributions, which differ between library versions), so
// one seed composes the same song on every machine.
#include <cstdint>

namespace kelvora {

class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= value < bound (bound > 0).
  int below(int bound) {
    return static_cast<int>(((next() >> 32) * static_cast<uint64_t>(bound)) >> 32);
  }
  // lo <= value <= hi.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // 0 <= value < 1.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  bool chance(double p) { return unit() < p; }
  // A new stream, independent of this one's later draws.
  SeededRandom fork(uint64_t salt) { return SeededRandom(next() ^ (salt * 0xD1B54A32D192ED03ull)); }

 private:
  uint64_t state_;
};

}  // namespace kelvora
