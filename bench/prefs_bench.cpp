// Preferences writes: latency of one setInt (a committed write) and of a checkpoint, in a
// temporary folder. Budget: 200 us per write. Counters are in microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchFolder {
 public:
  BenchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "kelvora-prefs-bench-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path file() const { return path_ / "prefs.sqlite3"; }

 private:
  fs::path path_;
};

void reportLatency(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[static_cast<size_t>(q * (us.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
}

// Arg: how many distinct keys the writes cycle through (small: updates of settings; large:
// every write adds a new key).
void PrefsSetInt(benchmark::State& state) {
  BenchFolder folder;
  kelvora::PrefsStore store(folder.file());
  const long keys = state.range(0);
  std::vector<double> us;
  long i = 0;
  for (auto _ : state) {
    const std::string key = "LevelScore" + std::to_string(i % keys);
    const auto start = Clock::now();
    store.setInt(key, static_cast<int>(i));
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    ++i;
  }
  reportLatency(state, us);
}
BENCHMARK(PrefsSetInt)->Arg(64)->Arg(1 << 30)->Iterations(20000)->Repetitions(3);

// A checkpoint after a scene's worth of writes, as on scene load.
void PrefsCheckpoint(benchmark::State& state) {
  BenchFolder folder;
  kelvora::PrefsStore store(folder.file());
  std::vector<double> us;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < 50; ++k, ++i) store.setInt("Key" + std::to_string(i % 500), i);
    state.ResumeTiming();
    const auto start = Clock::now();
    store.checkpoint();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  reportLatency(state, us);
}
BENCHMARK(PrefsCheckpoint)->Iterations(300);

}  // namespace
