// The level look's own meshes, cut down to what the view shows: the track's slabs and the
// props' shapes still face outwards everywhere, keep their size and cover what can be seen
// (the whole top of a slab, every side of a prop), and leave out only the undersides that
// face away from every camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_props.h"
#include "content/tiles/slab_mesh.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kelvora {
namespace {

// What a mesh's triangles cover, seen along y: the area facing up and facing down, projected
// onto x/z; and how many are wound inwards or against their normals.
struct Cover {
  float up = 0, down = 0;
  int inward = 0, badNormals = 0, degenerate = 0;
};

Cover coverOf(const Mesh& m, glm::vec3 centre) {
  Cover c;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
    const glm::vec3 pa = m.positions[a], pb = m.positions[b], pd = m.positions[d];
    const glm::vec3 n = glm::cross(pb - pa, pd - pa);
    if (glm::length(n) < 1e-9f) {
      ++c.degenerate;
      continue;
    }
    if (glm::dot(n, (pa + pb + pd) / 3.0f - centre) <= 0) ++c.inward;
    if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[d]) <= 0) ++c.badNormals;
    (n.y > 0 ? c.up : c.down) += std::abs(n.y) / 2;
  }
  return c;
}

TEST(LevelMeshes, SlabsCoverTheirTopAndSidesAndLeaveOutOnlyTheUnderside) {
  struct Case {
    const char* name;
    content::SlabShape shape;
  };
  const Case cases[] = {
      {"track floor", {{5, 0.5f, 30}, 0.08f, 1, 3.0f, false}},
      {"square rail", {{0.1f, 0.1f, 30}, 0, 1, 3.0f, false}},
      {"cube", {glm::vec3(1), 0.14f, 2, 0, false}},
      {"closed hurdle", {{2.5f, 0.6f, 0.3f}, 0.12f, 2, 3.0f, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = content::makeSlab(c.shape);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    // Its size, but for the underside's rounding where that is left out.
    const float r = std::min(c.shape.radius, 0.5f * std::min({c.shape.size.x, c.shape.size.y, c.shape.size.z}));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m->boundsMax()[k], c.shape.size[k] / 2, 1e-4f);
      if (k != 1 || c.shape.underside) {
        EXPECT_NEAR(m->boundsMin()[k], -c.shape.size[k] / 2, 1e-4f);
      }
    }
    EXPECT_GE(m->boundsMin().y, -c.shape.size.y / 2 - 1e-4f);
    EXPECT_LE(m->boundsMin().y, -c.shape.size.y / 2 + r + 1e-4f);
    const Cover cover = coverOf(*m, glm::vec3(0));
    EXPECT_EQ(cover.inward, 0) << "triangles wound inwards";
    EXPECT_EQ(cover.badNormals, 0) << "normals against the winding";
    EXPECT_EQ(cover.degenerate, 0);
    // Seen from above it covers its footprint less the rounded corners (a quarter circle, or the
    // polygon in it, at each).
    const float footprint = c.shape.size.x * c.shape.size.z;
    EXPECT_NEAR(cover.up, footprint - (4 - 3.14159f) * r * r, 0.35f * r * r + footprint * 1e-4f) << "a hole in the top";
    // Closed: as much faces down. Open: at most the sides' lower bevels, round the flat middle
    // of the bottom, which is gone.
    const float flatBottom = (c.shape.size.x - 2 * r) * (c.shape.size.z - 2 * r);
    if (c.shape.underside) {
      EXPECT_NEAR(cover.down, cover.up, cover.up * 1e-4f);
    } else {
      EXPECT_LT(cover.down, footprint - flatBottom * 0.999f);
    }
    // Cut along z only, never longer than the span; not across x.
    float longest = 0;
    for (size_t t = 0; t < m->indices.size(); t += 3)
      for (int k = 0; k < 3; ++k)
        longest = std::max(longest, std::abs(m->positions[m->indices[t + k]].z - m->positions[m->indices[t + (k + 1) % 3]].z));
    if (c.shape.span > 0) {
      EXPECT_LE(longest, c.shape.span + 1e-4f);
    }
    std::vector<float> topColumns;  // where the flat top's points lie across the slab
    for (size_t i = 0; i < m->positions.size(); ++i)
      if (m->normals[i].y > 0.999f && std::find(topColumns.begin(), topColumns.end(), m->positions[i].x) == topColumns.end())
        topColumns.push_back(m->positions[i].x);
    EXPECT_EQ(topColumns.size(), 2u) << "the flat top is cut across";
  }
}

// A prop's shapes, one at a time in a kit: a ball, a column and a cone standing upright on
// the ground (open underneath), the same turned on their side or raised above the cameras
// (closed), all outward-facing solids of their size with no triangle of no area.
TEST(LevelMeshes, PropShapesAreWholeExceptTheBasesStandingOnTheGround) {
  const auto paint = std::make_shared<Material>("Paint");
  struct Case {
    const char* name;
    bool low;
    void (*build)(content::PropKit&, const std::shared_ptr<Material>&);
    glm::vec3 centre;
    bool open;
  };
  const Case cases[] = {
      {"ball", false, [](content::PropKit& k, const auto& m) { k.ball(m, {0, 1, 0}, {2, 1, 2}); }, {0, 1, 0}, false},
      {"small ball far", true, [](content::PropKit& k, const auto& m) { k.ball(m, {0, 1, 0}, glm::vec3(0.2f)); }, {0, 1, 0},
       false},
      {"column on the ground", false, [](content::PropKit& k, const auto& m) { k.column(m, {0, 0, 0}, 1, 3); }, {0, 1.5f, 0},
       true},
      {"cone on the ground", false, [](content::PropKit& k, const auto& m) { k.cone(m, {0, 0, 0}, 2, 3); }, {0, 1.5f, 0}, true},
      {"cone far", true, [](content::PropKit& k, const auto& m) { k.cone(m, {0, 0, 0}, 2, 3); }, {0, 1.5f, 0}, true},
      {"cone on its side", false, [](content::PropKit& k, const auto& m) { k.cone(m, {0, 1, 0}, 1, 2, {0, 0, 90}); },
       {-1, 1, 0}, false},
      {"cone up high", false, [](content::PropKit& k, const auto& m) { k.cone(m, {0, 6, 0}, 2, 3); }, {0, 7.5f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::PropKit kit(c.low);
    c.build(kit, paint);
    ASSERT_EQ(kit.parts().size(), 1u);
    const Mesh& m = *kit.parts()[0].second;
    const Cover cover = coverOf(m, c.centre);
    EXPECT_EQ(cover.inward, 0) << "triangles wound inwards";
    EXPECT_EQ(cover.badNormals, 0) << "normals against the winding";
    EXPECT_EQ(cover.degenerate, 0);
    // Seen from above and below: a closed shape covers as much facing down as facing up.
    EXPECT_GT(cover.up, 0);
    if (c.open) {
      EXPECT_LT(cover.down, cover.up * 0.01f);
    } else {
      EXPECT_NEAR(cover.down, cover.up, cover.up * 1e-3f);
    }
  }
}

}  // namespace
}  // namespace kelvora
