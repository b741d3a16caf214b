#include "content/scenes/level_scenery.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/music/seeded_random.h"
#include "content/scenes/level_palettes.h"
#include "content/scenes/level_props.h"
#include "content/tiles/tile_template.h"
#include "engine/render/mesh_renderer.h"

namespace kelvora::content {

namespace {

constexpr int kArrangements = 4;
constexpr float kNearStep = 7.5f;  // world units between near props on one side
constexpr float kFarStep = 10.0f;

float range(SeededRandom& r, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(r.unit()); }

// The height props stand on: the ground just under the track, or a little lower in space.
float standHeight(const LevelLook& look) { return look.ground == Ground::None ? -1.5f : -0.6f; }

void gate(PropKit& k, const LevelLook& look, const PropPaint& p, float z) {
  k.place({0, standHeight(look), z});
  const float top = 7.0f;
  for (float s : {-1.0f, 1.0f}) {
    k.box(p.trim, {s * (kTrackHalfWidth + 1.3f), top / 2, 0}, {0.5f, top, 0.5f}, 0.1f);
    k.ball(p.lamp, {s * (kTrackHalfWidth + 1.3f), top + 0.2f, 0}, glm::vec3(0.55f));
  }
  k.box(p.trim, {0, top, 0}, {2 * kTrackHalfWidth + 3.2f, 0.5f, 0.5f}, 0.1f);
  k.box(p.glow, {0, top - 0.35f, -0.26f}, {2 * kTrackHalfWidth + 2.0f, 0.12f, 0.05f});
}

// World units ahead of the camera beyond which a tile's scenery is drawn in low detail (about
// half the segments): the centre of a tile 30 long, so its nearest props are 35 off, two and a
// half times as far as the nearest prop that shows beside the runner. A tile's scenery stays
// one mesh per material: each draw costs a software rasteriser about as much as 70 triangles.
constexpr float kLowDetailBeyond = 50.0f;

PropKit arrange(const LevelLook& look, int arrangement, float length, bool lowDetail) {
  const PropPaint& paint = propPaint(look);
  SeededRandom r(std::hash<std::string>{}(look.scene) * 31 + static_cast<uint64_t>(arrangement));
  PropKit kit(lowDetail);
  const float y = standHeight(look);
  for (float side : {-1.0f, 1.0f}) {
    int i = side < 0 ? 0 : 1;
    for (float z = side < 0 ? 2.0f : 2.0f + kNearStep / 2; z < length; z += kNearStep, ++i) {
      const Prop prop = i % 2 ? look.nearB : look.nearA;
      const float x = side * (kTrackHalfWidth + 1.1f + propHalfWidth(prop) + range(r, 0, 1.2f));
      kit.place({x, y, z + range(r, -1.5f, 1.5f)}, range(r, -15, 15), range(r, 0.9f, 1.15f));
      buildProp(kit, prop, paint, r, side, look.snow);
    }
    for (float z = side < 0 ? 4.0f : 9.0f; z < length; z += kFarStep) {
      const float x = side * (10.0f + propHalfWidth(look.far) + range(r, 0, 12));
      kit.place({x, y, z + range(r, -2, 2)}, range(r, -30, 30), range(r, 0.9f, 1.3f));
      buildProp(kit, look.far, paint, r, side, look.snow);
    }
  }
  if (look.gate && arrangement % 2 == 0) gate(kit, look, paint, length / 2);  // a gate every other tile
  return kit;
}

// An arrangement in full and in low detail: the same props from the same random draws, so
// their parts pair up by material.
struct Arrangement {
  PropKit full, low;
};

// The arrangements of a look and length, made on first use.
const Arrangement& arrangement(const LevelLook& look, float length) {
  static std::map<std::pair<const LevelLook*, long>, std::array<std::unique_ptr<Arrangement>, kArrangements>> made;
  static int turn = 0;
  auto& set = made[{&look, std::lround(length * 100)}];
  const int i = turn++ % kArrangements;
  auto& slot = set[static_cast<size_t>(i)];
  if (!slot) slot = std::make_unique<Arrangement>(Arrangement{arrange(look, i, length, false), arrange(look, i, length, true)});
  return *slot;
}

}  // namespace

Template withLevelScenery(Template tile, float length) {
  return [tile = std::move(tile), length](Engine& engine) -> Object& {
    Object& root = tile(engine);
    const Arrangement& kit = arrangement(levelLook(engine.scenes().buildingName()), length);
    Object& scenery = engine.createObject("Scenery", &root);
    const auto& low = kit.low.parts();
    for (size_t i = 0; i < kit.full.parts().size(); ++i) {
      const auto& [material, mesh] = kit.full.parts()[i];
      auto& r = engine.createObject("Props", &scenery).add<MeshRenderer>(mesh, material);
      if (i < low.size() && low[i].first == material && low[i].second->indices.size() < mesh->indices.size()) {
        r.lowDetail = low[i].second;
        r.lowDetailBeyond = kLowDetailBeyond;
      }
    }
    return root;
  };
}

}  // namespace kelvora::content
