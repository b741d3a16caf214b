#pragma once
// The engine's one seedable random source, so a run can be replayed with --seed.
// The generator is our own (xoshiro-style), so sequences are identical on every platform.
#include <cstdint>

namespace kelvora {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  uint64_t next();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float value();

 private:
  uint64_t seed_ = 1;
  uint64_t s_[4] = {};
};

}  // namespace kelvora
