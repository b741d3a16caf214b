// Preferences store: what a write costs the frame it happens in, with the log folded in the
// background, and what the integrity check at open costs. Stores live in a temporary folder (on
// the same disk as the system's temporary files). Counters are in microseconds unless named
// otherwise. Budget: no write above 1 ms, p99 at most 200 us.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void reportLatency(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[static_cast<size_t>(q * (us.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
  state.counters["over_1ms"] =
      static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 1000.0));
}

// A store as a player's looks after a while: settings, unlocks, favourites, characters, scores.
void fillLikeAPlayer(kelvora::PrefsStore& store, int keys) {
  store.setInt("InGameDiamonds", 500);
  store.setText("timeSet", "638412345678901234");
  for (int i = 0; i < keys; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        store.setInt("LevelUnlocked" + n, i);
        break;
      case 1:
        store.setInt("fav" + n, i);
        break;
      case 2:
        store.setInt("PurchasedCharacter" + n, i);
        break;
      default:
        store.setText("Note" + n, "a setting text of some length " + n);
        break;
    }
  }
}

// Stand-in for a frame's own work: touches a quarter of a megabyte until the time is up, so the
// write finds caches as a frame leaves them.
void frameWork(std::vector<uint64_t>& scratch, std::chrono::microseconds length) {
  const auto end = Clock::now() + length;
  uint64_t x = 1;
  while (Clock::now() < end) {
    for (size_t i = 0; i < scratch.size(); i += 8) scratch[i] = x = x * 6364136223846793005ULL + i;
  }
  benchmark::DoNotOptimize(scratch.data());
}

// 10,000 level frames, each doing 250 us of its own work and then one committed write (rewards,
// scores, unlocks, a text now and then): far more writes than a real level makes (a high score
// beaten from the first cube writes a few times a second), so the part of the log not yet
// folded crosses its 1 MiB bound about every 250 frames and the background fold runs while the
// writes go on. No safe point comes, so the log file grows (wal_peak_kib); the fold keeps what
// the next safe point has to copy small: safe_point_us is the checkpoint after the 10,000th
// write. writes_that_waited counts writes during which the thread blocked (voluntary context
// switches): waits on a lock or the disk, not preemption. Arg 0 turns the background fold off,
// for comparison.
void PrefsWritesDuringFrames(benchmark::State& state) {
  constexpr int kFrames = 10000;
  std::vector<uint64_t> scratch(32 * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    BenchFolder folder;
    std::vector<double> us;
    us.reserve(kFrames);
    double walPeak = 0;
    int blocked = 0;  // writes during which the thread waited (a lock, the disk)
    {
      const size_t bound = state.range(0) ? size_t{1} << 20 : size_t{1} << 40;
      kelvora::PrefsStore store(folder.file(), {.foldLogBytes = bound});
      store.keepNonNegative("InGameDiamonds");
      fillLikeAPlayer(store, 300);
      store.checkpoint();
      state.ResumeTiming();
      for (int frame = 0; frame < kFrames; ++frame) {
        frameWork(scratch, std::chrono::microseconds(250));
        rusage before{}, after{};
        getrusage(RUSAGE_THREAD, &before);
        const auto start = Clock::now();
        switch (frame % 10) {
          case 0:
            store.setText("timeSet", std::to_string(638412345678901234LL + frame));
            break;
          case 1:
          case 2:
            store.setInt("HighScore", frame * 5);
            break;
          case 3:
            store.setInt("LevelUnlocked" + std::to_string(frame % 30), frame % 30);
            break;
          default:
            store.addInt("InGameDiamonds", 1);
            break;
        }
        us.push_back(microsecondsSince(start));
        getrusage(RUSAGE_THREAD, &after);
        if (after.ru_nvcsw != before.ru_nvcsw) ++blocked;
        if (frame % 100 == 0) {
          std::error_code ec;
          const auto wal = fs::file_size(fs::path(folder.file().string() + "-wal"), ec);
          if (!ec) walPeak = std::max(walPeak, wal / 1024.0);
        }
      }
      state.PauseTiming();
      const auto start = Clock::now();
      store.checkpoint();
      state.counters["safe_point_us"] = microsecondsSince(start);
    }
    reportLatency(state, us);
    state.counters["wal_peak_kib"] = walPeak;
    state.counters["writes_that_waited"] = blocked;
    state.ResumeTiming();
  }
}
BENCHMARK(PrefsWritesDuringFrames)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arg: how many distinct keys the writes cycle through (small: updates of settings; large:
// every write adds a new key). No frame work between writes: the worst case for the fold, which
// has to keep up with back-to-back commits.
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
    us.push_back(microsecondsSince(start));
    ++i;
  }
  reportLatency(state, us);
}
BENCHMARK(PrefsSetInt)->Arg(64)->Arg(1 << 30)->Iterations(20000);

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
    us.push_back(microsecondsSince(start));
  }
  reportLatency(state, us);
}
BENCHMARK(PrefsCheckpoint)->Iterations(300);

// Median time of one pragma on a fresh connection to file.
double pragmaMicroseconds(const fs::path& file, const char* sql) {
  std::vector<double> us;
  for (int run = 0; run < 21; ++run) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = Clock::now();
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    us.push_back(microsecondsSince(start));
    sqlite3_close(db);
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// Opening a store at start-up (instance lock, log header, integrity check, set-up), for a store
// of Arg keys; integrity_us and quick_us are the two checks alone on the same file, for
// comparison.
void PrefsOpen(benchmark::State& state) {
  BenchFolder folder;
  {
    kelvora::PrefsStore store(folder.file());
    fillLikeAPlayer(store, static_cast<int>(state.range(0)));
  }
  std::vector<double> us;
  for (auto _ : state) {
    const auto start = Clock::now();
    kelvora::PrefsStore store(folder.file());
    us.push_back(microsecondsSince(start));
    state.PauseTiming();
    benchmark::DoNotOptimize(store.getInt("InGameDiamonds"));
    state.ResumeTiming();
  }
  reportLatency(state, us);
  state.counters["integrity_us"] = pragmaMicroseconds(folder.file(), "PRAGMA integrity_check");
  state.counters["quick_us"] = pragmaMicroseconds(folder.file(), "PRAGMA quick_check");
  state.counters["file_kib"] = fs::file_size(folder.file()) / 1024.0;
}
BENCHMARK(PrefsOpen)->Arg(300)->Arg(3000)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
