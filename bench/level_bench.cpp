// A frame of a real level: the level scene as the game builds it (tiles from data, runner,
// cameras, HUD, ambience), the run started and steered by the autoplay finger (which breaks
// cubes as a player would), at least 40 live sliced pieces (a cube break is replayed every
// 0.16 s of game time, each throwing two pieces that live 4 s) and the perfect-combo particles
// emitting. One iteration is one frame of 1/60 s, the way the headless loop runs it.
//
//   LevelFrameLogicAndPhysics  engine.runFrame: input systems, physics steps, every component,
//                              delayed calls and sequences, late hooks, destruction. Audio is
//                              not mixed here (a sound card's thread does that).
//   LevelFrameWithRender       the same, then the frame drawn offscreen at 720x1280 and
//                              finished (glFinish); skipped when no GL context can be made.
//
// Counters: median and 99th percentile of the frame in microseconds, over all frames and over
// settled ones; live pieces; heap allocations of the frame's thread (operator new and Bullet's
// allocator) per frame in frames that create no object ("quiet") and in "settled" frames (see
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
#include <LinearMath/btAlignedAllocator.h>

#include "app/game_runtime.h"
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

namespace {
void* bulletAlloc(size_t size) { return countedMalloc(size); }
void bulletFree(void* p) { std::free(p); }
[[maybe_unused]] const bool kBulletCounted = [] {
  btAlignedAllocSetCustom(bulletAlloc, bulletFree);
  return true;
}();
}  // namespace

namespace kelvora {
namespace {

constexpr double kFrame = 1.0 / 60;   // seconds of real time per frame
constexpr double kBreakEvery = 0.16;  // seconds of game time between replayed breaks: 50 pieces live

// The longest song, so the level clock outlasts the run.
int longestSong() {
  const auto songs = loadSongCatalogue(defaultSongCataloguePath());
  int best = 0;
  for (const auto& s : songs)
    if (s.lengthSeconds > songs[static_cast<size_t>(best)].lengthSeconds) best = s.index;
  return best;
}

app::GameServicesOptions servicesOptions() {
  app::GameServicesOptions o;
  o.offlineAudio = false;  // a device thread would mix; the frame only hands sources over
  return o;
}

class Level {
 public:
  Level()
      : dir_(std::filesystem::temp_directory_path() / ("kelvora-level-bench-" + std::to_string(::getpid()))),
        prefs_(dir_ / "prefs.sqlite3"),
        runtime_(servicesOptions()) {
    Engine& e = runtime_.engine;
    e.provide<PrefsStore>(&prefs_);
    prefs_.setInt("LEVEL_NUMBER", longestSong());
    autoplay_ = installAutoplay(e, 1);
    e.startScene(3);  // "Level 1"
  }
  ~Level() {
    autoplay_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Engine& engine() { return runtime_.engine; }

  // Frames until the autoplay has tapped, the run is a few seconds in and the pieces are many.
  void warmUp() {
    for (int i = 0; i < 60 * 2; ++i) frame();
    PlayerController* pc = engine().findFirst<PlayerController>();
    player_ = pc;
    slicer_ = pc ? pc->explode : nullptr;
    for (int i = 0; i < 60 * 5; ++i) {
      breakIfDue();
      frame();
    }
  }

  // Replays a cube break and keeps the combo particles on, when due. True when it did.
  bool breakIfDue() {
    const double t = engine().time().gameTime();
    if (t < nextBreak_) return false;
    nextBreak_ = t + kBreakEvery;
    if (slicer_) slicer_->explode();
    if (player_ && player_->perfectParticle) player_->perfectParticle->setEmitting(true);
    return true;
  }

  // As a backend does: a fresh input state (the autoplay adds its touch), then the frame.
  void frame() {
    engine().input().beginFrame();
    engine().runFrame(kFrame);
  }

  // Object ids are handed out in order: new live ids are objects created since the last look.
  int createdObjects() {
    int created = 0, misses = 0;
    for (uint64_t id = highestId_ + 1; misses < 256; ++id) {
      if (engine().findObjectById(id)) {
        highestId_ = id;
        ++created;
        misses = 0;
      } else {
        ++misses;
      }
    }
    return created;
  }

  int livePieces() const {
    int n = 0;
    runtime_.engine.forEachObject([&n](Object& o) { n += o.name() == "Piece" && o.activeSelf(); });
    return n;
  }
  bool running() const { return PlayerManager::isGameStarted && !PlayerController::GameisEnded; }

 private:
  std::filesystem::path dir_;
  PrefsStore prefs_;
  app::GameRuntime runtime_;
  std::unique_ptr<Autoplay> autoplay_;
  PlayerController* player_ = nullptr;
  Explosion* slicer_ = nullptr;
  double nextBreak_ = 0;
  uint64_t highestId_ = 0;
};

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
  std::unique_ptr<Screenshot> shot;
  try {
    shot = std::make_unique<Screenshot>(level.engine(), 720, 1280);
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("no offscreen GL context: ") + e.what()).c_str());
    return;
  }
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
