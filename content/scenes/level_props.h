#pragma once
// Props of the level looks built from primitives: what stands beside the track (Prop) and on
// the horizon (Horizon). A PropKit gathers the parts of many props into one mesh per material,
// so a whole tile's scenery or a whole horizon draws in a few calls; its materials come from
// the look (PropPaint). Every part bends with the curved world.
//
// Units are world units; a prop stands on y = 0 at the kit's origin, its front (where it
// has one) turned towards the track.
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/scenes/level_palettes.h"

namespace kelvora {
class Material;
class Mesh;
class SeededRandom;
}  // namespace kelvora

namespace kelvora::content {

// The look's scenery materials, made once per look and shared by its props. They stay out of
// the material library: colour themes and dumps see only the track's materials.
struct PropPaint {
  std::shared_ptr<Material> body, trim, glow, lamp, windows, snow;
  std::shared_ptr<Material> sky;  // unlit, unfogged: suns, moons, haloes
  std::shared_ptr<Material> far;  // lit, half fogged: mountains and far silhouettes
  std::shared_ptr<Material> ground;
};
const PropPaint& propPaint(const LevelLook& look);

class PropKit {
 public:
  // `lowDetail`: the same parts in fewer triangles, for far away (plain boxes instead of
  // rounded ones, balls, columns and rings with half the segments).
  explicit PropKit(bool lowDetail = false) : low_(lowDetail) {}

  // Where the next parts go: a spot, a turn about y (degrees) and a size factor.
  void place(glm::vec3 at, float yawDegrees = 0, float scale = 1);

  // Parts relative to the placed spot. Turns are euler degrees (x, y, z).
  void box(const std::shared_ptr<Material>& m, glm::vec3 centre, glm::vec3 size, float round = 0,
           glm::vec3 turn = glm::vec3(0));
  void ball(const std::shared_ptr<Material>& m, glm::vec3 centre, glm::vec3 size, glm::vec3 turn = glm::vec3(0));
  // Upright from `base`: a cylinder of one diameter, or tapering to `top` (0 a cone).
  void column(const std::shared_ptr<Material>& m, glm::vec3 base, float diameter, float height, float top = -1,
              glm::vec3 turn = glm::vec3(0));
  void cone(const std::shared_ptr<Material>& m, glm::vec3 base, float diameter, float height,
            glm::vec3 turn = glm::vec3(0)) {
    column(m, base, diameter, height, 0, turn);
  }
  // A ring lying flat unless turned, `tube` its thickness as a share of the diameter.
  void ring(const std::shared_ptr<Material>& m, glm::vec3 centre, float diameter, float tube,
            glm::vec3 turn = glm::vec3(0));

  // The meshes gathered, one per material, in the order the materials were first used.
  const std::vector<std::pair<std::shared_ptr<Material>, std::shared_ptr<Mesh>>>& parts() const { return parts_; }
  bool empty() const { return parts_.empty(); }

 private:
  void add(const std::shared_ptr<Material>& m, const Mesh& shape, const glm::mat4& local);
  bool low_ = false;
  glm::mat4 origin_{1.0f};
  std::vector<std::pair<std::shared_ptr<Material>, std::shared_ptr<Mesh>>> parts_;
};

// One prop at the kit's placed spot; `side` is -1 left of the track, +1 right of it.
void buildProp(PropKit& kit, Prop prop, const PropPaint& paint, SeededRandom& random, float side, bool snowy);
// Roughly how far a prop reaches out from its spot (world units), to keep it off the track.
float propHalfWidth(Prop prop);
// The horizon's features, centred on the kit's placed spot.
void buildHorizon(PropKit& kit, const LevelLook& look, const PropPaint& paint);

}  // namespace kelvora::content
