#include "content/tiles/tile_meshes.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "content/tiles/slab_mesh.h"
#include "content/tiles/tile_template.h"
#include "engine/render/mesh.h"

namespace kelvora::content {

namespace {

// A rounded slab of the part's size, squeezed back into the unit cube the part's scale
// stretches. Long parts are cut every 3 units along the track, so they bend with the world.
// Every part stands on the track or is its floor, and the camera stays above the floor, so
// no underside is ever seen.
std::shared_ptr<const Mesh> unitRounded(glm::vec3 size, float radius, int steps) {
  const auto rounded = makeSlab({size, radius, steps, 3.0f, false});
  auto unit = std::make_shared<Mesh>();
  unit->append(*rounded, glm::scale(glm::mat4(1.0f), 1.0f / size));
  return unit;
}

}  // namespace

namespace {

// The rounding of a part by its material: radius (world units) and bevel steps; radius 0 for
// square ones. The floor's rounded sides are off screen near the camera and a few pixels
// wide further on, so one step rounds them.
std::pair<float, int> roundingOf(const TileBox& box) {
  if (box.material == "Hurdle") return {0.12f, 2};
  if (box.material == "Track") return {0.08f, 1};
  if (box.material == "Edge") return {0.0f, 0};  // a glowing line a few pixels wide: square
  return {0.0f, 0};
}

}  // namespace

std::shared_ptr<const Mesh> tilePartLowMesh(const TileBox& box) {
  if (box.material == "Cube") {
    static const std::shared_ptr<const Mesh> cube = makeSlab({glm::vec3(1.0f), 0.14f, 1, 0, false});
    return cube;
  }
  const auto [radius, steps] = roundingOf(box);
  if (radius <= 0 || steps < 2 || box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0) return nullptr;
  static std::map<std::tuple<std::string, long, long, long>, std::shared_ptr<const Mesh>> cache;
  const auto key = std::make_tuple(box.material, std::lround(box.size.x * 1000), std::lround(box.size.y * 1000),
                                   std::lround(box.size.z * 1000));
  auto& slot = cache[key];
  if (!slot) slot = unitRounded(box.size, radius, 1);
  return slot;
}

std::shared_ptr<const Mesh> tilePartMesh(const TileBox& box) {
  if (box.material == "Cube") {
    // Rounded as Mesh::roundedCube, standing on the track: open underneath.
    static const std::shared_ptr<const Mesh> cube = makeSlab({glm::vec3(1.0f), 0.14f, 2, 0, false});
    return cube;
  }
  const auto [radius, steps] = roundingOf(box);
  const bool slab = box.material == "Track" || box.material == "Edge" || box.material == "Hurdle";
  if (!slab || box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0) return Mesh::cube();
  static std::map<std::tuple<std::string, long, long, long>, std::shared_ptr<const Mesh>> cache;
  const auto key = std::make_tuple(box.material, std::lround(box.size.x * 1000), std::lround(box.size.y * 1000),
                                   std::lround(box.size.z * 1000));
  auto& slot = cache[key];
  if (!slot) slot = unitRounded(box.size, radius, steps);
  return slot;
}

}  // namespace kelvora::content
