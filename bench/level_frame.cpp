// The real level frame in the runner workload's format: the level benchmark's frames
// (bench/level_harness.h: every component of "Level 1", the autoplay finger, about 66 live
// sliced pieces, headless, no rendering, no audio mixing in the frame), after the same warm-up.
//
// Run with no arguments it prints one line:
//   frames=N mean_us=M p99_us=P hits=H pieces=K
// (Engine::runFrame with the frame's input in microseconds of wall time; hits: cubes the runner
// hit during the measured frames; pieces: live sliced pieces, the mean of one look every 30
// frames, rounded).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/level_harness.h"

int main() {
  using namespace kelvora;
  constexpr int kFrames = 60 * 60;
  bench::Level level;
  level.warmUp();
  if (!level.running()) {
    std::fprintf(stderr, "bench_level_frame: the run did not start\n");
    return 1;
  }
  const int hits0 = PlayerController::HitCounter;
  std::vector<double> micros;
  micros.reserve(kFrames);
  long pieceSum = 0, pieceLooks = 0;
  for (int i = 0; i < kFrames; ++i) {
    level.breakIfDue();
    const auto start = std::chrono::steady_clock::now();
    level.frame();
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (i % 30 == 0) {
      pieceSum += level.livePieces();
      ++pieceLooks;
    }
  }
  double sum = 0;
  for (double m : micros) sum += m;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  std::printf("frames=%d mean_us=%.2f p99_us=%.2f hits=%d pieces=%ld\n", kFrames, sum / kFrames, p99,
              PlayerController::HitCounter - hits0, std::lround(static_cast<double>(pieceSum) / pieceLooks));
  return level.running() ? 0 : 1;
}
