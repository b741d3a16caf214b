// Frame render time of a level-like scene at 720x1280, offscreen (Mesa llvmpipe on machines
// without a GPU): a track of 5 tiles of 20 boxes each, 40 more cubes, a HUD (progress slider,
// score text, three stars), with and without the bloom. Each frame is timed from the start of
// drawing to glFinish; the counters give the median and 99th percentile in milliseconds and
// the draw calls of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "content/scenes/world_bend.h"
#include "engine/core/engine.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_services.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {
namespace {

void buildLevel(Engine& engine, RenderServices& render) {
  auto floor = render.materials.add("Floor", {0.12f, 0.08f, 0.35f, 1}, {0.02f, 0.0f, 0.08f, 1});
  auto edge = render.materials.add("Edge", {0.1f, 0.9f, 1.0f, 1}, {0.3f, 1.2f, 1.5f, 1});
  auto cube = render.materials.add("Cube", {1.0f, 0.3f, 0.8f, 1}, {0.6f, 0.1f, 0.4f, 1});
  auto glass = render.materials.add("Glass", {0.5f, 0.8f, 1.0f, 0.4f});
  glass->transparent = true;
  for (int t = 0; t < 5; ++t) {
    Object& tile = engine.createObject("Tile" + std::to_string(t));
    tile.setLocalPosition({0, 0, 30.0f * t});
    for (int b = 0; b < 20; ++b) {
      Object& box = engine.createObject("Box" + std::to_string(b), &tile);
      const int kind = b % 4;
      if (kind == 0) {  // floor slab
        box.setLocalPosition({0, -0.25f, 1.5f * b});
        box.setLocalScale({4, 0.5f, 1.5f});
        box.add<MeshRenderer>(Mesh::cube(), floor);
      } else if (kind == 1 || kind == 2) {  // side rails
        box.setLocalPosition({kind == 1 ? -2.1f : 2.1f, 0.1f, 1.5f * b});
        box.setLocalScale({0.15f, 0.2f, 1.5f});
        box.add<MeshRenderer>(Mesh::cube(), edge);
      } else {  // a gate
        box.setLocalPosition({0, 1.5f, 1.5f * b});
        box.setLocalScale({4, 0.1f, 0.1f});
        box.add<MeshRenderer>(Mesh::cube(), b % 8 == 3 ? glass : edge);
      }
    }
  }
  for (int i = 0; i < 40; ++i) {
    Object& c = engine.createObject("Cube" + std::to_string(i));
    c.setLocalPosition({-1.5f + (i % 4), 0.5f, 6.0f + 3.5f * i});
    c.setLocalScale(glm::vec3(0.6f));
    c.add<MeshRenderer>(Mesh::cube(), cube);
  }
  Object& cam = engine.createObject("Main Camera");
  cam.setLocalPosition({0, 5, -8});
  cam.setLocalEulerDegrees({20, 0, 0});
  cam.add<Camera>();
  engine.createObject("Light").add<Light>();
  render.globals.setVector("_Curvature", {0, 0, 0.0015f, 0});

  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& bar = engine.createObject("Progress", &canvas);
  bar.add<UiRect>().place({0.5f, 1}, {0, -70}, {520, 24});
  bar.add<Image>().color = {0.1f, 0.1f, 0.2f, 1};
  Slider& slider = bar.add<Slider>();
  Object& fill = engine.createObject("Fill", &bar);
  fill.add<UiRect>().stretch();
  fill.add<Image>().color = {0.2f, 0.9f, 1, 1};
  slider.setFill(*fill.get<Image>());
  slider.setMaxValue(100);
  slider.setValue(40);
  Object& score = engine.createObject("Score", &canvas);
  score.add<UiRect>().place({0.15f, 0.88f}, {0, 0}, {200, 60});
  score.add<Text>().text = "1250";
  for (int s = 0; s < 3; ++s) {
    Object& star = engine.createObject("Star" + std::to_string(s), &canvas);
    star.add<UiRect>().place({0.3f + 0.2f * s, 0.93f}, {0, 0}, {50, 50});
    Image& img = star.add<Image>();
    img.sprite = "star";
    img.color = {1, 0.85f, 0.2f, 1};
  }
}

void RenderLevelFrame(benchmark::State& state) {
  Engine engine;
  RenderServices render(engine);
  render.world.bend = content::kWorldBend;
  buildLevel(engine, render);
  std::unique_ptr<Screenshot> shot;
  try {
    shot = std::make_unique<Screenshot>(engine, 720, 1280);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  Renderer& renderer = shot->renderer();
  renderer.settings.bloom = state.range(0) != 0;
  engine.runFrame(1.0 / 60);
  renderer.drawFrame();  // warm: uploads, font atlas, offscreen targets
  glFinish();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    renderer.drawFrame();
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = renderer.stats().triangles;
}
BENCHMARK(RenderLevelFrame)->ArgName("bloom")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace kelvora
