/*
 * Builds boxes, planes and round shapes by appending to a Mesh's parallel arrays, one position,
 * normal and uv per vertex. The free helpers that append triangles offset their indices by the
 * vertex count found on entry, so several can fill one mesh in turn, as the cylinder does with a
 * side and two discs. They wind triangles counter-clockwise seen from outside. The make functions
 * return a fresh mesh the caller may edit; the accessors at the end each keep one read-only mesh
 * for the whole process.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace kelvora {

namespace {

// Atomic, so meshes made on several threads at once still get different ids.
std::atomic<uint64_t> nextMeshId{1};

// The winding follows u x v, so `n` has to point along that product. Corners are not shared with
// neighbouring quads, which keeps the edges between them hard.
void addQuad(Mesh& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  const glm::vec3 corners[4] = {origin, origin + u, origin + u + v, origin + v};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uv[i]);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void addBox(Mesh& m, const MeshBox& b) {
  const glm::vec3 h = b.size * 0.5f;
  const glm::vec3 c = b.center;
  const glm::vec3 X{b.size.x, 0, 0}, Y{0, b.size.y, 0}, Z{0, 0, b.size.z};
  // Each face counter-clockwise seen from outside.
  addQuad(m, c + glm::vec3(-h.x, -h.y, h.z), X, Y, {0, 0, 1});    // +z
  addQuad(m, c + glm::vec3(h.x, -h.y, -h.z), -X, Y, {0, 0, -1});  // -z
  addQuad(m, c + glm::vec3(h.x, -h.y, h.z), -Z, Y, {1, 0, 0});    // +x
  addQuad(m, c + glm::vec3(-h.x, -h.y, -h.z), Z, Y, {-1, 0, 0});  // -x
  addQuad(m, c + glm::vec3(-h.x, h.y, h.z), X, -Z, {0, 1, 0});    // +y
  addQuad(m, c + glm::vec3(-h.x, -h.y, -h.z), X, Z, {0, -1, 0});  // -y
}

// One face of a rounded box: a grid over the face of the plain box (normal axis `n`, across it
// `u` and `v`), each point pushed onto the rounded surface: towards the inner box (the box
// shrunk by the radius), then out again by the radius along the way it came. Grid lines in
// the rounded bands are spaced by equal angles, so each half-edge bends in equal steps; the
// flat middle is cut every `maxSpan[axis]` (0: uncut). With no radius (and no steps) the face
// is flat, only cut.
void addRoundedFace(Mesh& m, const MeshBox& b, float r, int steps, glm::vec3 maxSpan, int n, int u, int v, float side) {
  const glm::vec3 h = b.size * 0.5f;
  auto band = [&](int k) {
    return steps > 0 ? r * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(steps)) : 0.0f;
  };
  // Grid coordinates along one axis, ascending from -h to +h. They depend on the axis alone, so
  // two faces meeting at an edge cut it at the same points and no crack opens. For h = 0.5, r =
  // 0.14 and two steps: -0.5, -0.418, -0.36, 0.36, 0.418, 0.5.
  auto lines = [&](int axis) {
    std::vector<float> out;
    const float flat = h[axis] - r;
    for (int k = steps; k >= 0; --k) out.push_back(-flat - band(k));
    // Rounded up so that no piece exceeds the span: a flat stretch of 10 with a span of 3 gives 4
    // pieces of 2.5.
    const int pieces = maxSpan[axis] > 0 ? static_cast<int>(std::ceil(2 * flat / maxSpan[axis])) : 1;
    for (int k = 1; k < pieces; ++k) out.push_back(-flat + 2 * flat * static_cast<float>(k) / static_cast<float>(pieces));
    for (int k = 0; k <= steps; ++k) out.push_back(flat + band(k));
    return out;
  };
  const std::vector<float> us = lines(u), vs = lines(v);
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  const glm::vec3 inner = h - glm::vec3(r);
  for (float gv : vs)
    for (float gu : us) {
      glm::vec3 p(0.0f);
      p[n] = side * h[n];
      p[u] = gu;
      p[v] = gv;
      // Over the flat middle the clamp changes only the n coordinate, so the point returns to
      // where it was; in the bands it also pulls u or v in, which tilts the normal. p lies at
      // least r from the inner box, so with r above 0 the normalize never meets a zero vector.
      const glm::vec3 core = glm::clamp(p, -inner, inner);
      glm::vec3 normal(0.0f);
      normal[n] = side;  // a flat face
      if (r > 0) normal = glm::normalize(p - core);
      m.positions.push_back(b.center + core + normal * r);
      m.normals.push_back(normal);
      // Taken from the grid before rounding, so the texture still spans the face from edge to
      // edge.
      m.uvs.push_back({(gu + h[u]) / (2 * h[u]), (gv + h[v]) / (2 * h[v])});
    }
  const uint32_t cols = static_cast<uint32_t>(us.size());
  // (u, v, n) right-handed faces outwards as given; the mirrored side turns the winding round.
  const bool flip = side < 0;
  for (uint32_t j = 0; j + 1 < vs.size(); ++j)
    for (uint32_t i = 0; i + 1 < cols; ++i) {
      const uint32_t a = base + j * cols + i, bb = a + 1, c = a + cols + 1, d = a + cols;
      if (flip) {
        for (uint32_t k : {a, d, c, a, c, bb}) m.indices.push_back(k);
      } else {
        for (uint32_t k : {a, bb, c, a, c, d}) m.indices.push_back(k);
      }
    }
}

// The six faces (or five, without the underside), each with its two across-axes in the order
// that makes (u x v) point along +n.
void addRoundedFaces(Mesh& m, const MeshBox& box, float r, int steps, glm::vec3 maxSpan, bool underside) {
  addRoundedFace(m, box, r, steps, maxSpan, 0, 1, 2, 1);
  addRoundedFace(m, box, r, steps, maxSpan, 0, 1, 2, -1);
  addRoundedFace(m, box, r, steps, maxSpan, 1, 2, 0, 1);
  if (underside) addRoundedFace(m, box, r, steps, maxSpan, 1, 2, 0, -1);
  addRoundedFace(m, box, r, steps, maxSpan, 2, 0, 1, 1);
  addRoundedFace(m, box, r, steps, maxSpan, 2, 0, 1, -1);
}

// A surface of revolution about y: profile points (radius, y, normal in the r/y plane).
struct ProfilePoint {
  float r, y;
  glm::vec2 n;
  float v;
};

// Each profile point becomes a ring of segments + 1 vertices: the last sits on the first but
// carries u = 1, or the final strip would run the texture backwards. `segments` is a divisor, so
// it must be at least 1. Where the radius shrinks to 0, as at a pole, one triangle of each cell
// collapses.
void addRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  const uint32_t cols = static_cast<uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::sin(a), cz = std::cos(a);
      m.positions.push_back({p.r * cx, p.y, p.r * cz});
      m.normals.push_back(glm::normalize(glm::vec3(p.n.x * cx, p.n.y, p.n.x * cz)));
      m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments), p.v});
    }
  for (uint32_t row = 0; row + 1 < profile.size(); ++row)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = base + row * cols + s, b = a + 1, c = a + cols, d = c + 1;
      // Rows go bottom to top, so (a, b, d) faces outwards.
      for (uint32_t i : {a, b, d, a, d, c}) m.indices.push_back(i);
    }
}

// The rim has its own vertices with the flat normal, so the edge against a side wall stays sharp.
void addDisc(Mesh& m, float y, float r, bool up, int segments) {
  const uint32_t centre = static_cast<uint32_t>(m.positions.size());
  const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    m.positions.push_back({r * std::sin(a), y, r * std::cos(a)});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    const uint32_t a = centre + 1 + s, b = a + 1;
    if (up) {
      for (uint32_t i : {centre, a, b}) m.indices.push_back(i);
    } else {
      for (uint32_t i : {centre, b, a}) m.indices.push_back(i);
    }
  }
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

// Walks the positions on each call and caches nothing, so edits to the array show at once, without
// markChanged.
glm::vec3 Mesh::boundsMin() const {
  if (positions.empty()) return glm::vec3(0.0f);
  glm::vec3 lo = positions[0];
  for (const auto& p : positions) lo = glm::min(lo, p);
  return lo;
}

glm::vec3 Mesh::boundsMax() const {
  if (positions.empty()) return glm::vec3(0.0f);
  glm::vec3 hi = positions[0];
  for (const auto& p : positions) hi = glm::max(hi, p);
  return hi;
}

// `other` must not be this mesh, since its arrays are read while this one's grow. Vertices lacking
// a normal or uv get +y and (0, 0), so the arrays stay in step.
void Mesh::append(const Mesh& other, const glm::mat4& transform) {
  const uint32_t base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals at right angles to stretched surfaces: under a scale of 2
  // along x, (1, 1, 0) becomes (0.5, 1, 0) before normalizing, not (2, 1, 0). The transform must
  // be invertible.
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMat * other.normals[i]) : glm::vec3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
  }
  for (uint32_t i : other.indices) indices.push_back(base + i);
  markChanged();
}

std::shared_ptr<Mesh> Mesh::makeBox(const MeshBox& box) {
  auto m = std::make_shared<Mesh>();
  addBox(*m, box);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeBoxes(const std::vector<MeshBox>& boxes) {
  auto m = std::make_shared<Mesh>();
  for (const MeshBox& b : boxes) addBox(*m, b);
  return m;
}

std::shared_ptr<Mesh> Mesh::makePlane(int divisions) {
  auto m = std::make_shared<Mesh>();
  // Each cell is a quad of its own with uv 0..1, so a texture repeats per cell: 4 divisions give
  // 16 cells and 4 repeats along each side.
  const int n = divisions < 1 ? 1 : divisions;
  const float step = 1.0f / static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      addQuad(*m, {-0.5f + i * step, 0, 0.5f - j * step}, {step, 0, 0}, {0, 0, -step}, {0, 1, 0});
  return m;
}

// Rows are equal steps of latitude from the bottom pole up, 15 degrees each for 12 rings. `rings`
// is a divisor, so it must be at least 1.
std::shared_ptr<Mesh> Mesh::makeSphere(int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const float a = glm::pi<float>() * (t - 0.5f);  // -90..90 degrees
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}, t});
  }
  addRevolution(*m, profile, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeCylinder(int segments) {
  auto m = std::make_shared<Mesh>();
  addRevolution(*m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, segments);
  addDisc(*m, 1.0f, 0.5f, true, segments);
  addDisc(*m, -1.0f, 0.5f, false, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeCapsule(int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  // Rows per cap: 12 rings give 6, 7 give 3, and anything under 2 still gives 1, as the angles
  // divide by it.
  const int half = rings < 2 ? 1 : rings / 2;
  // Lower cap (centre y = -0.5), then the upper cap (centre y = +0.5); the gap is the side.
  for (int r = 0; r <= half; ++r) {
    const float a = glm::half_pi<float>() * (static_cast<float>(r) / static_cast<float>(half) - 1.0f);
    profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}, 0.0f});
  }
  for (int r = 0; r <= half; ++r) {
    const float a = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(half);
    profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}, 0.0f});
  }
  // v follows height, not row number: the lower cap's rim at y = -0.5 gets 0.25.
  for (auto& p : profile) p.v = (p.y + 1.0f) * 0.5f;
  addRevolution(*m, profile, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeRoundedBox(const MeshBox& box, float radius, int bevelSteps, float maxSpan) {
  auto m = std::make_shared<Mesh>();
  // A radius over half the smallest side would turn the inner box inside out; a 1 x 1 x 0.2 box
  // asked for 0.14 gets 0.1.
  const float r = std::min(radius, 0.5f * std::min({box.size.x, box.size.y, box.size.z}));
  if (r <= 0.0f || bevelSteps < 1) {
    addBox(*m, box);
    return m;
  }
  addRoundedFaces(*m, box, r, bevelSteps, glm::vec3(maxSpan), true);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeRoundedBox(const MeshBox& box, float radius, int bevelSteps, const RoundedBoxCut& cut) {
  auto m = std::make_shared<Mesh>();
  float r = std::max(0.0f, std::min(radius, 0.5f * std::min({box.size.x, box.size.y, box.size.z})));
  // Both go to 0 together: steps without a radius would repeat the end lines as strips of no
  // width, and a radius without steps would stop the grid r short of each edge.
  if (r <= 0.0f || bevelSteps < 1) r = 0.0f, bevelSteps = 0;  // flat faces, still cut
  addRoundedFaces(*m, box, r, bevelSteps, cut.maxSpan, cut.underside);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeFrustum(float topDiameter, int segments) {
  auto m = std::make_shared<Mesh>();
  const float top = std::max(0.0f, topDiameter) * 0.5f;
  // The side climbs by (top - 0.5, 2), and this is its perpendicular. A cone gives (2, 0.5),
  // normalized to about (0.97, 0.24).
  const glm::vec2 side = glm::normalize(glm::vec2(2.0f, 0.5f - top));  // outward, in the r/y plane
  // A middle row, so the sides keep more real triangles than the apex's slivers.
  addRevolution(*m, {{0.5f, -1.0f, side, 0.0f}, {(0.5f + top) * 0.5f, 0.0f, side, 0.5f}, {top, 1.0f, side, 1.0f}},
                segments);
  if (top > 0) addDisc(*m, 1.0f, top, true, segments);
  addDisc(*m, -1.0f, 0.5f, false, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::makeTorus(float tube, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  const float t = std::clamp(tube, 0.01f, 0.5f) * 0.5f;  // tube radius
  // Radius of the tube's centre line, set so the outer edge lands at 0.5: a tube of 0.2 gives t =
  // 0.1 and major = 0.4. At the upper limit both are 0.25 and the hole closes to a point.
  const float major = 0.5f - t;
  for (int i = 0; i <= rings; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    const glm::vec3 out{std::sin(a), 0, std::cos(a)};
    for (int j = 0; j <= segments; ++j) {
      const float b = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
      const glm::vec3 normal = out * std::cos(b) + glm::vec3(0, std::sin(b), 0);
      m->positions.push_back(out * major + normal * t);
      m->normals.push_back(normal);
      m->uvs.push_back({static_cast<float>(i) / static_cast<float>(rings), static_cast<float>(j) / static_cast<float>(segments)});
    }
  }
  const uint32_t cols = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      const uint32_t a = i * cols + j, b = a + 1, c = a + cols, d = c + 1;
      for (uint32_t k : {a, c, d, a, d, b}) m->indices.push_back(k);
    }
  return m;
}

// Built on the first call; a local static is initialized once even when several threads arrive
// together, and its reference keeps the mesh alive. The accessors below work the same way.
std::shared_ptr<const Mesh> Mesh::cube() {
  static const std::shared_ptr<const Mesh> m = makeBox({});
  return m;
}
std::shared_ptr<const Mesh> Mesh::sphere() {
  static const std::shared_ptr<const Mesh> m = makeSphere(12, 20);
  return m;
}
std::shared_ptr<const Mesh> Mesh::plane() {
  static const std::shared_ptr<const Mesh> m = makePlane(1);
  return m;
}
std::shared_ptr<const Mesh> Mesh::cylinder() {
  static const std::shared_ptr<const Mesh> m = makeCylinder(20);
  return m;
}
std::shared_ptr<const Mesh> Mesh::capsule() {
  static const std::shared_ptr<const Mesh> m = makeCapsule(12, 20);
  return m;
}
std::shared_ptr<const Mesh> Mesh::roundedCube() {
  static const std::shared_ptr<const Mesh> m = makeRoundedBox({}, 0.14f, 2);
  return m;
}
std::shared_ptr<const Mesh> Mesh::cone() {
  static const std::shared_ptr<const Mesh> m = makeFrustum(0.0f, 20);
  return m;
}

}  // namespace kelvora
