// Meshes: every primitive is a closed convex solid of the documented size whose triangles
// face outwards (so back-face culling shows the outside), and boxes from data merge into one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/mesh.h"

namespace kelvora {
namespace {

void expectOutwardSolid(const Mesh& m, glm::vec3 lo, glm::vec3 hi, const std::string& name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
  ASSERT_EQ(m.uvs.size(), m.positions.size()) << name;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m.boundsMin()[k], lo[k], 1e-4) << name;
    EXPECT_NEAR(m.boundsMax()[k], hi[k], 1e-4) << name;
  }
  const glm::vec3 centre = (lo + hi) * 0.5f;
  int inward = 0, badNormals = 0, degenerate = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), m.positions.size()) << name;
    const glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    const glm::vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::length(n) < 1e-7f) {
      ++degenerate;  // the poles of round shapes
      continue;
    }
    const glm::vec3 mid = (pa + pb + pc) / 3.0f;
    if (glm::dot(n, mid - centre) <= 0) ++inward;
    if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++badNormals;
  }
  EXPECT_EQ(inward, 0) << name << ": triangles wound inwards";
  EXPECT_EQ(badNormals, 0) << name << ": normals against the winding";
  EXPECT_LT(degenerate, static_cast<int>(m.triangleCount() / 4)) << name;
}

TEST(RenderMesh, PrimitivesAreOutwardFacingSolidsOfTheirSize) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<const Mesh>()> make;
    glm::vec3 lo, hi;
  };
  const Case cases[] = {
      {"cube", &Mesh::cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"sphere", &Mesh::sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"cylinder", &Mesh::cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"capsule", &Mesh::capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"box from data", [] { return std::shared_ptr<const Mesh>(Mesh::makeBox({{1, 2, 3}, {2, 4, 6}})); },
       {0, 0, 0}, {2, 4, 6}},
  };
  for (const Case& c : cases) expectOutwardSolid(*c.make(), c.lo, c.hi, c.name);
}

TEST(RenderMesh, PlaneFacesUpAndSharedPrimitivesAreBuiltOnce) {
  const auto plane = Mesh::plane();
  for (const auto& n : plane->normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  const glm::vec3 e1 = plane->positions[plane->indices[1]] - plane->positions[plane->indices[0]];
  const glm::vec3 e2 = plane->positions[plane->indices[2]] - plane->positions[plane->indices[0]];
  EXPECT_GT(glm::cross(e1, e2).y, 0);
  EXPECT_EQ(Mesh::cube().get(), Mesh::cube().get());
  EXPECT_NE(Mesh::makeBox({})->id(), Mesh::makeBox({})->id());
}

TEST(RenderMesh, BoxesFromDataMergeIntoOneMeshAndAppendMarksAChange) {
  const auto row = Mesh::makeBoxes({{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 10}, {2, 1, 1}}});
  EXPECT_EQ(row->triangleCount(), 2 * Mesh::cube()->triangleCount());
  EXPECT_EQ(row->boundsMin(), glm::vec3(-1, -0.5f, -0.5f));
  EXPECT_EQ(row->boundsMax(), glm::vec3(1, 0.5f, 10.5f));

  Mesh m;
  const uint64_t before = m.version();
  m.append(*Mesh::cube(), glm::mat4(1.0f));
  EXPECT_NE(m.version(), before);  // the renderer re-uploads it
}

}  // namespace
}  // namespace kelvora
