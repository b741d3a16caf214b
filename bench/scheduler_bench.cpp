// The scheduler's cost per frame with many delayed calls pending, and the cost of a frame that
// runs some of them.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace kelvora {
namespace {

class Holder : public Component {
  KELVORA_COMPONENT(Holder)

 public:
  int fired = 0;
};

// 10,000 calls pending far in the future: what an ordinary frame pays for them.
void BM_FrameWithTenThousandPendingCalls(benchmark::State& state) {
  Engine engine;
  auto& h = engine.createObject("h").add<Holder>();
  for (int i = 0; i < 10000; ++i) h.callLater("later", 1000.0 + i, [&h] { ++h.fired; });
  engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
  state.counters["pending"] = static_cast<double>(engine.scheduler().pendingCalls());
}
BENCHMARK(BM_FrameWithTenThousandPendingCalls)->Unit(benchmark::kMicrosecond);

// 10,000 pending, ten of them falling due in every frame and rescheduled.
void BM_FrameRunningTenDueCalls(benchmark::State& state) {
  Engine engine;
  auto& h = engine.createObject("h").add<Holder>();
  for (int i = 0; i < 10000; ++i) h.callRepeating("DeleteTiles", (i % 1000) / 60.0, 1000 / 60.0);
  engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
  state.counters["pending"] = static_cast<double>(engine.scheduler().pendingCalls());
}
BENCHMARK(BM_FrameRunningTenDueCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvora
