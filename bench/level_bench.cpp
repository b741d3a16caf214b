// A frame of a real level (bench/level_harness.h: "Level 1" played by the autoplay finger, cube
// breaks replayed so that about 66 sliced pieces live). One iteration is one frame of 1/60 s.
// bench_level_frame runs the same frames and prints one line, as bench_runner_workload does.
//
//   LevelFrameLogicAndPhysics  engine.runFrame: input systems, physics steps, every component,
//                              delayed calls and sequences, late hooks, destruction. Audio is
//                              not mixed here (a sound card's thread does that).
//   LevelFrameWithRender       the same, then the frame drawn offscreen at 720x1280 and
//                              finished (glFinish); skipped when no GL context can be made.
//
// Counters: median and 99th percentile of the frame in microseconds, over all frames and over
// settled ones; live pieces; heap allocations of the frame's thread (operator new, which Bullet's
// block pool also takes its blocks from) per frame in frames that create no object ("quiet") and in "settled" frames (see
// AllocStats), the share of those frames that allocate at all, and the most in one of them.
//
// KELVORA_BENCH_ALLOC_SITES=1 prints, after the run, the call stacks of the allocations made in
// settled frames (below), as module+offset, most frequent first:
//   addr2line -f -C -e bench_level_bench <offset>
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "bench/level_harness.h"
#include "bench/offscreen_shot.h"
#include "content/music/song_catalogue.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/screenshot.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/renderer.h"
#include "game/player/autoplay.h"
#include "game/player/explosion.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"

// --- counting allocations ---

namespace {

// Allocations of the thread that runs the frames; the song renderer's threads are not counted.
thread_local long tAllocations = 0;
thread_local bool tFrameThread = false;
bool gTraceSites = false;       // set from the environment before the run
thread_local bool tInTrace = false;
bool gTracing = false;          // true while a frame that may turn out quiet runs

constexpr int kSiteDepth = 8;
struct Site {
  void* frames[kSiteDepth];
  int depth;
};
Site gSites[4096];
std::atomic<int> gSiteCount{0};

void noteSite() {
  if (!gTracing || !tFrameThread || tInTrace) return;
  const int slot = gSiteCount.fetch_add(1);
  if (slot >= 4096) return;
  tInTrace = true;
  void* raw[kSiteDepth + 3];
  const int n = backtrace(raw, kSiteDepth + 3);
  Site& s = gSites[slot];
  s.depth = std::max(0, std::min(kSiteDepth, n - 3));  // drop noteSite, countedMalloc, operator new
  for (int i = 0; i < s.depth; ++i) s.frames[i] = raw[i + 3];
  tInTrace = false;
}

void* countedMalloc(size_t size) {
  ++tAllocations;
  if (gTraceSites) noteSite();
  return std::malloc(size);
}

}  // namespace

void* operator new(size_t size) {
  if (void* p = countedMalloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, std::align_val_t align) {
  ++tAllocations;
  const size_t a = static_cast<size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace kelvora {
namespace {

using bench::Level;


// Frames are "quiet" when they create no object, "settled" when in addition the two frames
// before created none (new colliders join the physics world in the next physics step, and a
// frame may have none) and this one destroys none: what is left there is the steady cost of a
// running level.
struct AllocStats {
  long frames = 0, allocs = 0, framesThatAllocate = 0, most = 0;
  void add(long n) {
    ++frames;
    allocs += n;
    framesThatAllocate += n > 0;
    most = std::max(most, n);
  }
  void report(benchmark::State& state, const std::string& kind) const {
    state.counters[kind + "_frames"] = static_cast<double>(frames);
    state.counters["allocs_per_" + kind + "_frame"] = frames ? static_cast<double>(allocs) / frames : 0.0;
    state.counters[kind + "_frames_allocating"] = frames ? static_cast<double>(framesThatAllocate) / frames : 0.0;
    state.counters["most_allocs_" + kind + "_frame"] = static_cast<double>(most);
  }
};

struct FrameStats {
  std::vector<double> micros;
  std::vector<double> settledMicros;
  AllocStats quiet, settled;
  long pieceSamples = 0, pieceSum = 0, fewestPieces = 1 << 30;

  static double at(std::vector<double>& v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
  }
  void report(benchmark::State& state) {
    state.counters["median_us"] = at(micros, 0.5);
    state.counters["p99_us"] = at(micros, 0.99);
    state.counters["settled_median_us"] = at(settledMicros, 0.5);
    state.counters["settled_p99_us"] = at(settledMicros, 0.99);
    quiet.report(state, "quiet");
    settled.report(state, "settled");
    state.counters["live_pieces_mean"] = pieceSamples ? static_cast<double>(pieceSum) / pieceSamples : 0.0;
    state.counters["live_pieces_fewest"] = static_cast<double>(pieceSamples ? fewestPieces : 0);
  }
};

// Prints the stacks noted in settled frames, grouped, most frequent first; each frame as
// module+offset (resolve with addr2line -f -C -e <module> <offset>).
void printSites() {
  const int n = std::min(gSiteCount.load(), 4096);
  std::map<std::vector<std::string>, int> groups;
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> key;
    for (int f = 0; f < gSites[i].depth; ++f) {
      Dl_info info{};
      char text[256];
      const auto a = reinterpret_cast<uintptr_t>(gSites[i].frames[f]);
      if (dladdr(gSites[i].frames[f], &info) && info.dli_fbase && info.dli_fname) {
        const std::string module = std::filesystem::path(info.dli_fname).filename().string();
        std::snprintf(text, sizeof text, "%s+0x%lx", module.c_str(),
                      static_cast<unsigned long>(a - reinterpret_cast<uintptr_t>(info.dli_fbase)));
      } else {
        std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(a));
      }
      key.emplace_back(text);
    }
    ++groups[key];
  }
  std::vector<std::pair<int, std::vector<std::string>>> sorted;
  for (auto& [k, c] : groups) sorted.emplace_back(c, k);
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::fprintf(stderr, "allocation sites in settled frames (%d noted):\n", n);
  for (auto& [count, key] : sorted) {
    std::fprintf(stderr, "%6d", count);
    for (const std::string& frame : key) std::fprintf(stderr, " %s", frame.c_str());
    std::fprintf(stderr, "\n");
  }
}

// Runs the measured frames; `extra` (the offscreen draw) is timed with the frame.
template <class Extra>
void measure(benchmark::State& state, Level& level, Extra extra) {
  FrameStats stats;
  stats.micros.reserve(static_cast<size_t>(state.max_iterations) + 16);
  stats.settledMicros.reserve(static_cast<size_t>(state.max_iterations) + 16);
  gTraceSites = std::getenv("KELVORA_BENCH_ALLOC_SITES") != nullptr;
  tFrameThread = true;
  level.createdObjects();
  int sinceCreation = 0;  // frames since the last one that created objects
  for (auto _ : state) {
    const size_t objects0 = level.engine().objectCount();
    const long allocs0 = tAllocations;
    const int sites0 = gSiteCount.load();
    const bool refreshed = level.breakIfDue();
    gTracing = !refreshed;
    const auto start = std::chrono::steady_clock::now();
    level.frame();
    extra();
    const auto end = std::chrono::steady_clock::now();
    gTracing = false;
    const long allocs = tAllocations - allocs0;
    const double micros = std::chrono::duration<double, std::micro>(end - start).count();
    stats.micros.push_back(micros);
    const int created = refreshed ? 1 : level.createdObjects();
    if (refreshed) level.createdObjects();
    const bool destroyed = level.engine().objectCount() < objects0 + static_cast<size_t>(created);
    if (created == 0) stats.quiet.add(allocs);
    if (created == 0 && sinceCreation >= 2 && !destroyed) {
      stats.settled.add(allocs);
      stats.settledMicros.push_back(micros);
    } else {
      gSiteCount.store(std::min(sites0, 4096));  // keep only the settled frames' sites
    }
    sinceCreation = created > 0 ? 0 : sinceCreation + 1;
    if (state.iterations() % 30 == 0) {
      const long pieces = level.livePieces();
      stats.pieceSum += pieces;
      stats.fewestPieces = std::min(stats.fewestPieces, pieces);
      ++stats.pieceSamples;
    }
  }
  stats.report(state);
  state.counters["still_running"] = level.running() ? 1 : 0;
  if (gTraceSites) printSites();
  gTraceSites = false;
}

void LevelFrameLogicAndPhysics(benchmark::State& state) {
  Level level;
  level.warmUp();
  if (!level.running()) {
    state.SkipWithError("the run did not start");
    return;
  }
  measure(state, level, [] {});
}
BENCHMARK(LevelFrameLogicAndPhysics)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

void LevelFrameWithRender(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Level level;
  std::unique_ptr<Screenshot> shot = bench::offscreenShot(state, level.engine());
  if (!shot) return;
  level.warmUp();
  Renderer& renderer = shot->renderer();
  measure(state, level, [&renderer] {
    renderer.drawFrame();
    glFinish();
  });
}
BENCHMARK(LevelFrameWithRender)->Iterations(60 * 10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
