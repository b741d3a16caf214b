// Meshes: every primitive is a closed convex solid of the documented size whose triangles
// face outwards (so back-face culling shows the outside), and boxes from data merge into one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <string>

#include "engine/render/mesh.h"

namespace kelvora {
namespace {

// Checks sizes first, then bounds, then each triangle's direction. The outward test relies on the
// solid being convex, so that its centre lies behind every face; a ring or a dented shape would
// fail it even when wound correctly. The name is added to each message because many shapes pass
// through here.
void expectOutwardSolid(const Mesh& m, glm::vec3 lo, glm::vec3 hi, const std::string& name) {
  // A failed ASSERT returns from this helper only, so the caller's loop still goes on to the next
  // shape. The checks up here also protect the indexing further down.
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
  ASSERT_EQ(m.uvs.size(), m.positions.size()) << name;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m.boundsMin()[k], lo[k], 1e-4) << name;
    EXPECT_NEAR(m.boundsMax()[k], hi[k], 1e-4) << name;
  }
  // Taken from the expected bounds, not from the mesh, so a wrong mesh cannot shift its own
  // reference point.
  const glm::vec3 centre = (lo + hi) * 0.5f;
  int inward = 0, badNormals = 0, degenerate = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), m.positions.size()) << name;
    const glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    // The cross product points to the side from which the corners run counter-clockwise, and its
    // length is twice the triangle's area, so a length near zero means the triangle has no usable
    // direction.
    const glm::vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::length(n) < 1e-7f) {
      ++degenerate;  // the poles of round shapes
      continue;
    }
    const glm::vec3 mid = (pa + pb + pc) / 3.0f;
    // For a cube face at x = 0.5, n points along +x and mid - centre has x = 0.5, so the product
    // is positive. Reversing two corners flips n and the sign.
    if (glm::dot(n, mid - centre) <= 0) ++inward;
    // The three corner normals are summed because on round shapes they differ; only their common
    // direction has to agree with the winding.
    if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++badNormals;
  }
  EXPECT_EQ(inward, 0) << name << ": triangles wound inwards";
  EXPECT_EQ(badNormals, 0) << name << ": normals against the winding";
  // Caps the skipped triangles below a quarter of the mesh, since a mesh made mostly of slivers
  // would otherwise pass with hardly anything checked.
  EXPECT_LT(degenerate, static_cast<int>(m.triangleCount() / 4)) << name;
}

TEST(RenderMesh, PrimitivesAreOutwardFacingSolidsOfTheirSize) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<const Mesh>()> make;
    glm::vec3 lo, hi;
  };
  // Box data is a centre and a size: {1, 2, 3} with {2, 4, 6} spans 1 - 1 = 0 to 1 + 1 = 2 in x
  // and 3 - 3 = 0 to 3 + 3 = 6 in z. The rounded bar asks for radius 0.4 on a thickness of 0.3,
  // yet its bounds must still be those of the plain box.
  const Case cases[] = {
      {"cube", &Mesh::cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"sphere", &Mesh::sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"cylinder", &Mesh::cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"capsule", &Mesh::capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"box from data", [] { return std::shared_ptr<const Mesh>(Mesh::makeBox({{1, 2, 3}, {2, 4, 6}})); },
       {0, 0, 0}, {2, 4, 6}},
      {"rounded cube", &Mesh::roundedCube, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"rounded bar", [] { return std::shared_ptr<const Mesh>(Mesh::makeRoundedBox({{0, 1, 0}, {4, 1, 0.3f}}, 0.4f, 3)); },
       {-2, 0.5f, -0.15f}, {2, 1.5f, 0.15f}},
      {"cone", &Mesh::cone, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"frustum", [] { return std::shared_ptr<const Mesh>(Mesh::makeFrustum(0.4f, 12)); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
  };
  for (const Case& c : cases) expectOutwardSolid(*c.make(), c.lo, c.hi, c.name);
}

// Rounded shapes are smooth: every point lies the radius away from the inner box along its own
// normal, and where two faces meet they share positions and normals (no crease, no crack).
TEST(RenderMesh, RoundedBoxesAreSmoothAndKeepTheirFlatFaces) {
  const auto m = Mesh::makeRoundedBox({{0, 0, 0}, {2, 1, 1}}, 0.25f, 2);
  // Half the size less the radius: 1 - 0.25 = 0.75 in x and 0.5 - 0.25 = 0.25 in y and z.
  const glm::vec3 inner{0.75f, 0.25f, 0.25f};
  int flatUp = 0;
  std::map<std::tuple<long, long, long>, glm::vec3> seen;
  int seams = 0;
  for (size_t i = 0; i < m->positions.size(); ++i) {
    const glm::vec3 p = m->positions[i], n = m->normals[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Clamping gives the nearest point of the inner box. A point on the top at (0, 0.5, 0) clamps
    // to (0, 0.25, 0), which is 0.25 away; the same distance must hold on edges and corners.
    EXPECT_NEAR(glm::length(p - glm::clamp(p, -inner, inner)), 0.25f, 1e-4f) << i;
    EXPECT_GT(glm::dot(glm::normalize(p - glm::clamp(p, -inner, inner)), n), 0.9999f) << i;
    flatUp += n == glm::vec3(0, 1, 0) && std::abs(p.x) <= 0.75f && std::abs(p.z) <= 0.25f;
    // Positions are rounded to steps of 1e-4, so that corners computed by two faces with slightly
    // different float results still count as one place.
    const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    if (auto it = seen.find(key); it != seen.end()) {
      ++seams;
      EXPECT_GT(glm::dot(it->second, n), 0.9999f) << "a crease at a seam";
    } else {
      seen.emplace(key, n);
    }
  }
  EXPECT_GE(flatUp, 4) << "the top keeps a flat middle";
  EXPECT_GT(seams, 12 * 5) << "faces meet along every edge";
  // A long slab cut for bending: no edge along it is longer than the span asked for.
  const auto slab = Mesh::makeRoundedBox({{0, 0, 0}, {5, 0.5f, 30}}, 0.1f, 2, 2.0f);
  expectOutwardSolid(*slab, {-2.5f, -0.25f, -15}, {2.5f, 0.25f, 15}, "cut slab");
  // Only the z extent of an edge counts here, as the slab is cut along z. The (k + 1) % 3 below
  // pairs the last corner with the first, so the closing edge is measured too.
  float longest = 0;
  for (size_t t = 0; t < slab->indices.size(); t += 3)
    for (int k = 0; k < 3; ++k)
      longest = std::max(longest, std::abs(slab->positions[slab->indices[t + k]].z -
                                           slab->positions[slab->indices[t + (k + 1) % 3]].z));
  EXPECT_LE(longest, 2.0f + 1e-4f);
  // No radius is the plain box; a radius beyond the thinnest half is clamped to it.
  EXPECT_EQ(Mesh::makeRoundedBox({}, 0, 2)->triangleCount(), Mesh::cube()->triangleCount());
  const auto pill = Mesh::makeRoundedBox({{0, 0, 0}, {1, 0.2f, 1}}, 5.0f, 2);
  // The thinnest side is 0.2, so the radius of 5 becomes 0.1 and the outer size stays as given.
  EXPECT_NEAR(pill->boundsMax().y, 0.1f, 1e-5f);
  EXPECT_NEAR(pill->boundsMax().x, 0.5f, 1e-5f);
}

TEST(RenderMesh, TorusNormalsPointAwayFromItsTube) {
  const auto ring = Mesh::makeTorus(0.2f, 24, 12);
  EXPECT_NEAR(ring->boundsMax().x, 0.5f, 1e-4f);
  EXPECT_NEAR(ring->boundsMax().y, 0.1f, 1e-4f);
  for (size_t i = 0; i < ring->positions.size(); ++i) {
    const glm::vec3 p = ring->positions[i];
    // The tube's centre line is a circle of radius 0.5 - 0.1 = 0.4 in the xz plane. Dropping y and
    // rescaling to 0.4 finds the point of it nearest to p. The normalise is well defined because
    // the surface comes no closer to the axis than 0.3.
    const glm::vec3 tubeCentre = glm::normalize(glm::vec3(p.x, 0, p.z)) * 0.4f;
    EXPECT_GT(glm::dot(glm::normalize(p - tubeCentre), ring->normals[i]), 0.999f);
  }
  for (size_t t = 0; t < ring->indices.size(); t += 3) {
    const glm::vec3 a = ring->positions[ring->indices[t]], b = ring->positions[ring->indices[t + 1]],
                    c = ring->positions[ring->indices[t + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-8f) continue;
    EXPECT_GT(glm::dot(n, ring->normals[ring->indices[t]]), 0) << "wound inwards";
  }
}

TEST(RenderMesh, PlaneFacesUpAndSharedPrimitivesAreBuiltOnce) {
  const auto plane = Mesh::plane();
  for (const auto& n : plane->normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  const glm::vec3 e1 = plane->positions[plane->indices[1]] - plane->positions[plane->indices[0]];
  const glm::vec3 e2 = plane->positions[plane->indices[2]] - plane->positions[plane->indices[0]];
  // The cross product of the first triangle's edges must point up, so the winding agrees with the
  // normals.
  EXPECT_GT(glm::cross(e1, e2).y, 0);
  EXPECT_EQ(Mesh::cube().get(), Mesh::cube().get());
  // Two meshes built from the same data still get different ids, whereas the shared cube above is
  // one object.
  EXPECT_NE(Mesh::makeBox({})->id(), Mesh::makeBox({})->id());
}

TEST(RenderMesh, BoxesFromDataMergeIntoOneMeshAndAppendMarksAChange) {
  const auto row = Mesh::makeBoxes({{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 10}, {2, 1, 1}}});
  EXPECT_EQ(row->triangleCount(), 2 * Mesh::cube()->triangleCount());
  EXPECT_EQ(row->boundsMin(), glm::vec3(-1, -0.5f, -0.5f));
  // The second box reaches from 9.5 to 10.5 in z and from -1 to 1 in x, so it sets the x bounds
  // and the far end, while the first box sets the near end at -0.5.
  EXPECT_EQ(row->boundsMax(), glm::vec3(1, 0.5f, 10.5f));

  Mesh m;
  const uint64_t before = m.version();
  m.append(*Mesh::cube(), glm::mat4(1.0f));
  EXPECT_NE(m.version(), before);  // the renderer re-uploads it
}

}  // namespace
}  // namespace kelvora
