#include "content/tiles/slab_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"

namespace kelvora::content {

namespace {

// Grid lines across one axis of a face, from -half to +half: the rounded bands in equal angles
// (tangent-spaced, so each point pushed onto the rounding turns by the same step), the flat
// middle cut every `span` when asked. With no steps (no rounding) just the two sides.
std::vector<float> gridLines(float half, float r, int steps, float span) {
  std::vector<float> out;
  const float flat = half - r;
  auto band = [&](int k) {
    return steps > 0 ? r * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(steps)) : 0.0f;
  };
  for (int k = steps; k >= 0; --k) out.push_back(-flat - band(k));
  const int pieces = span > 0 ? std::max(1, static_cast<int>(std::ceil(2 * flat / span))) : 1;
  for (int k = 1; k < pieces; ++k) out.push_back(-flat + 2 * flat * static_cast<float>(k) / static_cast<float>(pieces));
  for (int k = 0; k <= steps; ++k) out.push_back(flat + band(k));
  return out;
}

// One face (normal axis `n` on `side`, across it `u` and `v`, right-handed outwards for side
// +1): a grid over the plain box's face with every point pushed onto the rounded surface.
void addFace(Mesh& m, const SlabShape& s, float r, int n, int u, int v, float side) {
  const glm::vec3 h = s.size * 0.5f;
  const std::vector<float> us = gridLines(h[u], r, s.steps, u == 2 ? s.span : 0);
  const std::vector<float> vs = gridLines(h[v], r, s.steps, v == 2 ? s.span : 0);
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  const glm::vec3 inner = h - glm::vec3(r);
  for (float gv : vs)
    for (float gu : us) {
      glm::vec3 p(0.0f);
      p[n] = side * h[n];
      p[u] = gu;
      p[v] = gv;
      const glm::vec3 core = glm::clamp(p, -inner, inner);
      glm::vec3 normal(0.0f);
      normal[n] = side;  // a plain box's face
      if (r > 0) normal = glm::normalize(p - core);
      m.positions.push_back(core + normal * r);
      m.normals.push_back(normal);
      m.uvs.push_back({(gu + h[u]) / (2 * h[u]), (gv + h[v]) / (2 * h[v])});
    }
  const uint32_t cols = static_cast<uint32_t>(us.size());
  for (uint32_t j = 0; j + 1 < vs.size(); ++j)
    for (uint32_t i = 0; i + 1 < cols; ++i) {
      const uint32_t a = base + j * cols + i, b = a + 1, c = a + cols + 1, d = a + cols;
      if (side < 0) {
        for (uint32_t k : {a, d, c, a, c, b}) m.indices.push_back(k);
      } else {
        for (uint32_t k : {a, b, c, a, c, d}) m.indices.push_back(k);
      }
    }
}

}  // namespace

std::shared_ptr<Mesh> makeSlab(const SlabShape& shape) {
  SlabShape s = shape;
  const float r = std::max(0.0f, std::min(s.radius, 0.5f * std::min({s.size.x, s.size.y, s.size.z})));
  if (r <= 0 || s.steps < 1) s.steps = 0;  // flat faces: one grid line at each side
  const float radius = s.steps > 0 ? r : 0.0f;
  auto m = std::make_shared<Mesh>();
  addFace(*m, s, radius, 0, 1, 2, 1);
  addFace(*m, s, radius, 0, 1, 2, -1);
  addFace(*m, s, radius, 1, 2, 0, 1);
  if (s.underside) addFace(*m, s, radius, 1, 2, 0, -1);
  addFace(*m, s, radius, 2, 0, 1, 1);
  addFace(*m, s, radius, 2, 0, 1, -1);
  return m;
}

}  // namespace kelvora::content
