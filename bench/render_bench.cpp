// Frame time of the level look at 720x1280, offscreen (Mesa llvmpipe on machines without a
// GPU): a level scene as the game builds it (tiles with their scenery, runner, cameras, HUD,
// ambience, backdrop), the run started and steered by the autoplay finger, a few seconds in.
// One iteration is one whole frame as the headless loop runs it: logic and physics
// (engine.runFrame), then the frame drawn offscreen and finished (glFinish).
//
//   LevelLookDefault/scene:N           scene N of the build list (2 the song stage, 3..17
//                                      "Level 1".."Level 15") at the quality the renderer picks
//                                      for this machine's GL renderer (what the game draws)
//   LevelLookFrame/scene:N/samples:S/scale:P/smooth:E   the same with S samples per pixel, the
//                                      3D image drawn at P % of the output's size, edge
//                                      smoothing on (1) or off (0); samples 4, scale 100 and
//                                      smooth 0 is the full quality a GPU gets
//   LevelLookTriangles/scene:N/seconds:T   one frame of scene N after T seconds of the run, its
//                                      triangles broken down by what sent them (tri_runner,
//                                      tri_Track, tri_Edge, tri_Cube, tri_Hurdle, tri_scenery,
//                                      tri_pieces, other objects by their top object's name;
//                                      "_low" after a group: drawn in its low detail), and
//                                      the draws of each group (draws_runner, ...)
//
// Counters: median and 99th percentile of the frame in milliseconds; the CPU time the process
// spent per frame over all its threads (the rasteriser's worker threads do most of the work,
// so on a busy machine this is the steadier figure: the frame takes about it divided by the
// cores free); draw calls and triangles of the last frame. Skipped when no GL context can be made.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/game_runtime.h"
#include "bench/offscreen_shot.h"
#include "engine/core/engine.h"
#include "engine/platform/screenshot.h"
#include "engine/prefs/prefs_store.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/player/autoplay.h"
#include "game/run/player_manager.h"

namespace kelvora {
namespace {

constexpr double kFrame = 1.0 / 60;  // seconds of real time per frame

app::GameServicesOptions servicesOptions() {
  app::GameServicesOptions o;
  o.offlineAudio = false;  // a device thread would mix; the frame only hands sources over
  return o;
}

// A level scene in a runtime of its own, with its preferences in a temporary folder.
class LevelRun {
 public:
  explicit LevelRun(int scene)
      : dir_(std::filesystem::temp_directory_path() / ("kelvora-render-bench-" + std::to_string(::getpid()))),
        prefs_(dir_ / "prefs.sqlite3"),
        runtime_(servicesOptions()) {
    Engine& e = runtime_.engine;
    e.provide<PrefsStore>(&prefs_);
    prefs_.setInt("LEVEL_NUMBER", 16);  // a song of 180 s: the clock outlasts the run
    autoplay_ = installAutoplay(e, 1);
    e.startScene(scene);
  }
  ~LevelRun() {
    autoplay_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Engine& engine() { return runtime_.engine; }
  void frame() {
    engine().input().beginFrame();
    engine().runFrame(kFrame);
  }

 private:
  std::filesystem::path dir_;
  PrefsStore prefs_;
  app::GameRuntime runtime_;
  std::unique_ptr<Autoplay> autoplay_;
};

// CPU time of every thread of the process (the rasteriser's included), milliseconds.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double at(std::vector<double>& v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// Frames of `scene`; `choose` sets the renderer's settings (after it picked its own).
template <class Choose>
void measureFrames(benchmark::State& state, int scene, Choose&& choose) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LevelRun level(scene);
  std::unique_ptr<Screenshot> shot = bench::offscreenShot(state, level.engine());
  if (!shot) return;
  Renderer& renderer = shot->renderer();
  choose(renderer.settings);
  // Until the autoplay has tapped and the run is a few seconds in, drawn as it goes so
  // every mesh is uploaded before the measured frames.
  for (int i = 0; i < 60 * 6; ++i) {
    level.frame();
    if (i % 20 == 0) renderer.drawFrame();
  }
  if (!PlayerManager::isGameStarted) {
    state.SkipWithError("the run did not start");
    return;
  }
  std::vector<double> ms, submitted;
  ms.reserve(static_cast<size_t>(state.max_iterations) + 16);
  submitted.reserve(ms.capacity());
  const double cpu0 = processCpuMs();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    level.frame();
    renderer.drawFrame();
    const auto t1 = std::chrono::steady_clock::now();
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    submitted.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpu0) / static_cast<double>(std::max<size_t>(1, ms.size()));
  state.counters["median_ms"] = at(ms, 0.5);
  state.counters["p99_ms"] = at(ms, 0.99);
  // Until the drawing thread has handed the whole frame over; the rest is the rasteriser's tail.
  state.counters["submit_median_ms"] = at(submitted, 0.5);
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = renderer.stats().triangles;
  state.counters["culled"] = renderer.stats().meshesCulled;
  state.counters["samples"] = renderer.samples();
  state.SetLabel(describe(renderer.settings));
}
void LevelLookDefault(benchmark::State& state) {
  measureFrames(state, static_cast<int>(state.range(0)), [](RenderSettings&) {});
}
BENCHMARK(LevelLookDefault)
    ->ArgNames({"scene"})
    ->DenseRange(2, 17)
    ->Iterations(60 * 8)
    ->Unit(benchmark::kMillisecond);

void LevelLookFrame(benchmark::State& state) {
  measureFrames(state, static_cast<int>(state.range(0)), [&](RenderSettings& s) {
    s.samples = static_cast<int>(state.range(1));
    s.sceneScale = static_cast<float>(state.range(2)) / 100.0f;
    s.edgeSmoothing = state.range(3) != 0;
  });
}
BENCHMARK(LevelLookFrame)
    ->ArgNames({"scene", "samples", "scale", "smooth"})
    ->ArgsProduct({{2, 3, 9, 14}, {4}, {100}, {0}})
    ->Args({3, 1, 100, 0})
    ->Args({3, 1, 100, 1})
    ->Args({3, 1, 85, 0})
    ->Args({3, 1, 75, 0})
    ->Args({3, 1, 66, 0})
    ->Args({3, 4, 75, 0})
    ->Iterations(60 * 8)
    ->Unit(benchmark::kMillisecond);

// What a drawn mesh belongs to: the runner, the scenery of a tile, a tile part by its material,
// a cube's flying pieces, or else its top object's name.
std::string groupOf(const MeshRenderer& r) {
  const Object* top = &r.object();
  for (const Object* o = top; o; o = o->parent()) {
    if (o->name() == "Scenery") return "scenery";
    if (o->name() == "Player") return "runner";
    top = o;
  }
  const std::string& material = r.material ? r.material->name() : std::string();
  for (const char* part : {"Track", "Edge", "Cube", "Hurdle"})
    if (material == part && top != &r.object()) return part;
  if (material.find("Piece") != std::string::npos) return "pieces";
  return top->name();
}

void LevelLookTriangles(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LevelRun level(static_cast<int>(state.range(0)));
  std::unique_ptr<Screenshot> shot = bench::offscreenShot(state, level.engine());
  if (!shot) return;
  Renderer& renderer = shot->renderer();
  renderer.keepDrawn = true;
  // Seconds after the tap: the autoplay taps within the first second.
  const int frames = static_cast<int>(60 * (1 + state.range(1)));
  for (auto _ : state) {
    for (int i = 0; i < frames; ++i) level.frame();
    renderer.drawFrame();
    glFinish();
  }
  std::map<std::string, int> groups, draws;
  for (const auto& d : renderer.drawn()) {
    const bool low = d.renderer->lowDetail && d.renderer->lowDetailBeyond > 0 &&
                     static_cast<size_t>(d.triangles) == d.renderer->lowDetail->triangleCount() &&
                     d.renderer->lowDetail->triangleCount() != d.renderer->mesh->triangleCount();
    groups[groupOf(*d.renderer) + (low ? "_low" : "")] += d.triangles;
    ++draws[groupOf(*d.renderer)];
  }
  for (const auto& [name, triangles] : groups) state.counters["tri_" + name] = triangles;
  for (const auto& [name, count] : draws) state.counters["draws_" + name] = count;
  state.counters["triangles"] = renderer.stats().triangles;
}
BENCHMARK(LevelLookTriangles)
    ->ArgNames({"scene", "seconds"})
    ->ArgsProduct({{3, 9, 14}, {5, 20}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
