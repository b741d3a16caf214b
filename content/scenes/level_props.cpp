/*
 * Turns a level's look into paints and builds from them the scenery beside the track and the
 * shapes on the horizon. propPaint makes the materials of a look once and keeps them; buildProp
 * and buildHorizon then describe their shapes through PropKit. The kit picks a mesh by size,
 * detail and height, transforms it and merges it into the mesh kept for that material, so props
 * sharing a paint end up in one mesh. PropKit::place has to come before the parts it should move,
 * because the origin is applied as each part is added. Dimensions are drawn from a SeededRandom,
 * so the order of the draws is part of the result.
 */
#include "content/scenes/level_props.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/music/seeded_random.h"
#include "content/tiles/slab_mesh.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kelvora::content {

namespace {

// Low-detail primitives for props: they are many and mostly far away. The open kinds leave
// out the bottom disc, for parts standing upright below any camera, whose base only ever faces
// away from the view; a column's or tapered column's disc is its last `segments` triangles
// (Mesh::makeCylinder, Mesh::makeFrustum).
std::shared_ptr<const Mesh> openBottom(std::shared_ptr<Mesh> m, int segments) {
  // Shortens the index list of the mesh it is given, not of a copy, so it needs a mesh nobody else
  // draws and must run just once on it. With 12 segments the last 36 indices go; the disc's points
  // stay behind unused.
  m->indices.resize(m->indices.size() - static_cast<size_t>(segments) * 3);
  return m;
}
// A cone as Mesh::makeFrustum(0, segments) shapes it (base diameter 1 at y = -1, apex at
// y = +1, the same smooth side normals), in one triangle per segment from the base to the
// apex instead of two rows, and the base disc unless `open`.
std::shared_ptr<const Mesh> makeCone(int segments, bool open) {
  auto m = std::make_shared<Mesh>();
  // The side falls from radius 0.5 to 0 over a height of 2, along (-0.5, 2); (2, 0.5) is
  // perpendicular to that, since -1 + 1 = 0.
  const glm::vec2 side = glm::normalize(glm::vec2(2.0f, 0.5f));  // outward, in the r/y plane
  // Accepts fractions of a segment, which the apex normal needs; s = 0 points along +z and s grows
  // towards +x.
  auto around = [&](float s) {
    const float a = glm::two_pi<float>() * s / static_cast<float>(segments);
    return glm::vec2(std::sin(a), std::cos(a));
  };
  // Segments share no points: the apex needs a different normal in each one, taken halfway between
  // its two base points.
  for (int s = 0; s < segments; ++s) {
    const uint32_t base = static_cast<uint32_t>(m->positions.size());
    const glm::vec2 d0 = around(static_cast<float>(s)), d1 = around(static_cast<float>(s + 1)),
                    dm = around(static_cast<float>(s) + 0.5f);
    // Base, next base, apex runs anticlockwise seen from outside, so the side faces outward.
    m->positions.insert(m->positions.end(), {{0.5f * d0.x, -1, 0.5f * d0.y}, {0.5f * d1.x, -1, 0.5f * d1.y}, {0, 1, 0}});
    for (glm::vec2 d : {d0, d1, dm}) m->normals.push_back(glm::normalize(glm::vec3(side.x * d.x, side.y, side.x * d.y)));
    const float u0 = static_cast<float>(s) / static_cast<float>(segments), u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
    m->uvs.insert(m->uvs.end(), {{u0, 0}, {u1, 0}, {(u0 + u1) / 2, 1}});
    for (uint32_t k : {base, base + 1, base + 2}) m->indices.push_back(k);
  }
  if (!open) {
    // The disc repeats the rim because its normals point down while the side's points carry
    // slanted ones.
    const uint32_t centre = static_cast<uint32_t>(m->positions.size());
    m->positions.push_back({0, -1, 0});
    m->normals.push_back({0, -1, 0});
    m->uvs.push_back({0.5f, 0.5f});
    // Runs to segments inclusive: the last rim point closes the circle on the first, which keeps
    // centre + s + 2 in range for the last triangle.
    for (int s = 0; s <= segments; ++s) {
      const glm::vec2 d = around(static_cast<float>(s));
      m->positions.push_back({0.5f * d.x, -1, 0.5f * d.y});
      m->normals.push_back({0, -1, 0});
      m->uvs.push_back({0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y});
    }
    // The rim is taken backwards here, so the disc faces down.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      for (uint32_t k : {centre, centre + s + 2, centre + s + 1}) m->indices.push_back(k);
  }
  return m;
}

// A ball as Mesh::makeSphere(rings, segments) shapes it (diameter 1), its rows at the poles
// closed by one triangle per segment instead of a row of quads half of whose triangles have
// no area.
std::shared_ptr<const Mesh> makeBall(int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  // One column more than there are segments: the seam is stored twice so that u can run from 0 to
  // 1 without jumping back.
  const uint32_t cols = static_cast<uint32_t>(segments + 1);
  // Rows 1 .. rings-1 between the poles, then one pole point per segment at each end.
  for (int r = 1; r < rings; ++r) {
    // t climbs from the bottom pole to the top one. With 4 rings the rows r = 1 to 3 lie at -45, 0
    // and 45 degrees.
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const float a = glm::pi<float>() * (t - 0.5f);
    for (int s = 0; s <= segments; ++s) {
      const float b = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::cos(a) * std::sin(b), std::sin(a), std::cos(a) * std::cos(b)};
      m->positions.push_back(n * 0.5f);
      m->normals.push_back(n);
      m->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments), t});
    }
  }
  // The bottom pole's copies start at this index and the top pole's follow `segments` later. Each
  // segment has its own copy so that its u can sit in the middle of the segment.
  const uint32_t poles = static_cast<uint32_t>(m->positions.size());
  for (float y : {-1.0f, 1.0f})
    for (int s = 0; s < segments; ++s) {
      m->positions.push_back({0, 0.5f * y, 0});
      m->normals.push_back({0, y, 0});
      m->uvs.push_back({(static_cast<float>(s) + 0.5f) / static_cast<float>(segments), y < 0 ? 0.0f : 1.0f});
    }
  // There are rings - 1 rows, so the top one has index rings - 2: with 4 rings and 6 segments it
  // starts at 2 * 7 = 14. At least 2 rings are needed.
  const uint32_t last = static_cast<uint32_t>(rings - 2) * cols;  // the top row's first point
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    for (uint32_t k : {poles + s, s + 1, s}) m->indices.push_back(k);
    for (uint32_t k : {last + s, last + s + 1, poles + static_cast<uint32_t>(segments) + s}) m->indices.push_back(k);
  }
  // Joins neighbouring rows with quads. Writing r + 2 < rings avoids subtracting from an unsigned
  // number; with 3 rings it gives a single band.
  for (uint32_t r = 0; r + 2 < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = r * cols + s, b = a + 1, c = a + cols, d = c + 1;
      for (uint32_t k : {a, b, d, a, d, c}) m->indices.push_back(k);
    }
  return m;
}

// The ready-made unit meshes of one detail level, shared by every kit; PropKit scales them to size
// as it adds them.
struct Shapes {
  std::shared_ptr<const Mesh> ball, mediumBall, smallBall, column, openColumn, thinColumn, openThinColumn, cone, openCone,
      ring;
  // The segment count is kept because frustums depend on their taper and are made on demand, in as
  // many segments as the ready-made columns.
  int segments, thinSegments;
};
// Ten plain ints in a row are easily swapped: the three balls come first as rings and segments,
// then the column counts, then the torus.
Shapes shapes(int rings, int ballSegments, int mediumRings, int mediumSegments, int smallRings, int smallSegments,
              int segments, int thinSegments, int ringRings, int ringSides) {
  // The values follow the field order of Shapes. The open columns get a cylinder of their own, as
  // openBottom cuts the mesh it receives.
  return {makeBall(rings, ballSegments), makeBall(mediumRings, mediumSegments), makeBall(smallRings, smallSegments),
          Mesh::makeCylinder(segments),
          openBottom(Mesh::makeCylinder(segments), segments), Mesh::makeCylinder(thinSegments),
          openBottom(Mesh::makeCylinder(thinSegments), thinSegments), makeCone(segments, false),
          makeCone(segments, true), Mesh::makeTorus(0.12f, ringRings, ringSides),
          segments, thinSegments};
}
// Near (full) and far (PropKit's low detail): the far kind has about half the segments, as far
// props stand three or more times as far off as the nearest. Parts under kSmall across (eyes,
// bobbles, lamp posts) are a few pixels wide even near and take fewer; balls under kMedium
// (lamps, knobs) are cut in as many steps from pole to pole as round the middle.
const Shapes& nearShapes() {
  // Built on the first call and kept. The large ball has 2 * 8 triangles at the poles and 4 * 8 *
  // 2 between them, 80 in all.
  static const Shapes s = shapes(6, 8, 4, 8, 3, 6, 12, 6, 12, 4);
  return s;
}
const Shapes& farShapes() {
  // The large ball here is 4 by 6, so 12 + 24 = 36 triangles against 80 near.
  static const Shapes s = shapes(4, 6, 3, 6, 3, 4, 6, 4, 8, 3);
  return s;
}
// Compared with sizes before the scale given to place, so scaling a prop up does not select finer
// meshes.
constexpr float kSmall = 0.35f;   // world units across
constexpr float kMedium = 0.6f;   // world units across
// A part whose base lies below this height may leave out its underside; raise it only if no camera
// can get under the new height.
constexpr float kBelowCameras = 1.5f;  // world height under every camera's

// Takes one number from r per call. Adding, removing or moving a call shifts the draws that follow
// it and so changes the shapes built after it.
float range(SeededRandom& r, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(r.unit()); }

// Angles are in degrees. A point is rolled about z first, then pitched about x, then turned about
// y and moved last, so a part can be tilted in its own frame and then swung round to its
// direction.
glm::mat4 turned(glm::vec3 at, glm::vec3 turn) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
  m = glm::rotate(m, glm::radians(turn.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(turn.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(turn.z), {0, 0, 1});
  return m;
}

// Common base of the scenery paints; propPaint changes single settings afterwards where a paint
// needs a pattern, shine or fog of its own.
std::shared_ptr<Material> paintOf(const std::string& name, Color color, float glow, bool lit) {
  auto m = std::make_shared<Material>("Scenery/" + name, color, Color{0, 0, 0, 1});
  m->lit = lit;
  m->setFloat("_Glow", glow);
  m->setFloat("_EdgeGlow", 0.0f);
  // Matte: no highlight and no rim, the cheaper variant of the world's program.
  m->setFloat("_Rim", 0.0f);
  m->setFloat("_Shininess", 0.0f);
  return m;
}

// Leaves alpha as it is, so a darkened colour does not also turn transparent.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// Cached by the address of the look, not by its contents: pass rows that live as long as the
// program, as a changed row or a reused address would still get the first paints. The returned
// reference stays good because a std::map does not move its entries.
const PropPaint& propPaint(const LevelLook& look) {
  static std::map<const LevelLook*, PropPaint> cache;
  // try_emplace puts in an empty PropPaint when the look is new, and `fresh` tells whether it
  // still has to be filled.
  auto [it, fresh] = cache.try_emplace(&look);
  PropPaint& p = it->second;
  if (!fresh) return p;
  const std::string name = look.scene;
  p.body = paintOf(name + "/Body", look.body, 0.04f, true);
  p.trim = paintOf(name + "/Trim", look.trim, 0.04f, true);
  p.glow = paintOf(name + "/Glow", look.glow, 0.7f, false);
  p.lamp = paintOf(name + "/Lamp", look.topLight, 0.9f, false);
  // The same base colour as the body, but a material of its own, since the pattern settings belong
  // to the material and would otherwise show on each part painted with body.
  p.windows = paintOf(name + "/Windows", look.body, 0.03f, true);
  p.windows->setFloat("_Pattern", 3);
  p.windows->setFloat("_PatternScale", 1.4f);
  p.windows->setVector("_PatternColor", {look.glow.r, look.glow.g, look.glow.b, 1.1f});
  p.snow = paintOf(name + "/Snow", {0.62f, 0.66f, 0.74f, 1}, 0.05f, true);
  // sky and far share horizonColor: sky is unlit with _Fog at 0, for suns, moons and haloes, while
  // far is lit and keeps some fog, for hills and chimneys.
  p.sky = paintOf(name + "/Sky", look.horizonColor, 0.35f, false);
  p.sky->setFloat("_Fog", 0.0f);
  p.far = paintOf(name + "/Far", look.horizonColor, 0.0f, true);
  p.far->setFloat("_Fog", 0.55f);
  p.ground = paintOf(name + "/Ground", look.groundColor, 0.0f, true);
  p.ground->setFloat("_Rim", 0.0f);
  // Starts from the matte paint made above. None and Plain fall to the default and keep it
  // unchanged.
  switch (look.ground) {
    case Ground::Water:
      p.ground->setFloat("_Shininess", 1.6f);
      p.ground->setFloat("_Pattern", 1);
      p.ground->setFloat("_PatternScale", 6.0f);
      p.ground->setVector("_PatternColor", {look.horizon.r, look.horizon.g, look.horizon.b, 0.25f});
      break;
    case Ground::Grid:
      p.ground->setFloat("_Pattern", 4);
      p.ground->setFloat("_PatternScale", 4.0f);
      p.ground->setVector("_PatternColor", {look.edge.r, look.edge.g, look.edge.b, 1.2f});
      break;
    case Ground::Lava:
      // Overrides what paintOf set: the surface no longer depends on the light, and its colour
      // drops to 0.55 of the row's, so a channel of 1.0 becomes 0.55.
      p.ground->lit = false;
      p.ground->color = scaled(look.groundColor, 0.55f);
      p.ground->setFloat("_Glow", 0.35f);
      // The same pattern number as the Grid's, but coloured almost black here instead of in the
      // edge colour.
      p.ground->setFloat("_Pattern", 4);
      p.ground->setFloat("_PatternScale", 7.0f);
      p.ground->setVector("_PatternColor", {0.05f, 0.02f, 0.02f, 0.0f});
      break;
    case Ground::Snow:
      p.ground->setFloat("_Shininess", 0.3f);
      break;
    default:
      break;
  }
  return p;
}

// --- the kit ---

void PropKit::place(glm::vec3 at, float yawDegrees, float scale) {
  // Applied to a point from right to left: scale, then yaw, then the move to `at`. Only parts
  // added afterwards use the new origin.
  origin_ = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), {0, 1, 0}),
                       glm::vec3(scale));
}

// Finds the mesh by the material's pointer, so two materials with equal settings still get
// separate meshes. The search is linear, which suits the handful of paints in a look.
void PropKit::add(const std::shared_ptr<Material>& m, const Mesh& shape, const glm::mat4& local) {
  for (auto& [material, mesh] : parts_)
    if (material == m) {
      mesh->append(shape, origin_ * local);
      return;
    }
  // First use of this material: a new mesh is opened for it, and later parts in the same paint
  // join it.
  parts_.emplace_back(m, std::make_shared<Mesh>());
  parts_.back().second->append(shape, origin_ * local);
}

// `centre` is the middle of the box, so one standing on the ground has y = height / 2. In low
// detail the rounding is dropped and a plain cube is used.
void PropKit::box(const std::shared_ptr<Material>& m, glm::vec3 centre, glm::vec3 size, float round, glm::vec3 turn) {
  if (round > 0 && !low_) {
    // Standing on something below every camera, its underside never shows.
    const bool standing = turn == glm::vec3(0) && (origin_ * glm::vec4(centre - glm::vec3(0, size.y / 2, 0), 1.0f)).y < kBelowCameras;
    // The slab is made at its final size, since stretching a unit slab would distort its rounded
    // edges. Any turn counts as not standing, even a pure yaw like the Gift's, and keeps the
    // underside.
    add(m, *makeSlab({size, round, 1, 0, !standing}), turned(centre, turn));
  } else {
    // The cube is stretched before it is turned; the other way round a turned box would come out
    // skewed.
    add(m, *Mesh::cube(), glm::scale(turned(centre, turn), size));
  }
}

// `size` gives the full diameters along the three axes, so uneven values make ellipsoids and a
// tiny one makes a disc.
void PropKit::ball(const std::shared_ptr<Material>& m, glm::vec3 centre, glm::vec3 size, glm::vec3 turn) {
  const Shapes& k = low_ ? farShapes() : nearShapes();
  // The largest axis decides: a flat ball of 0.12 by 0.36 by 0.36 counts as 0.36, just over
  // kSmall, and gets the medium mesh.
  const float across = std::max({size.x, size.y, size.z});
  const Mesh& shape = across < kSmall ? *k.smallBall : across < kMedium ? *k.mediumBall : *k.ball;
  add(m, shape, glm::scale(turned(centre, turn), size));
}

// `base` is the middle of the bottom disc and also the pivot of the turn. A negative `top` means
// straight sides, 0 a cone, and a positive one is the upper diameter. The unit shape's y from -1
// to 1 becomes 0 to height before it is turned.
void PropKit::column(const std::shared_ptr<Material>& m, glm::vec3 base, float diameter, float height, float top,
                     glm::vec3 turn) {
  // The unit shapes stand 2 tall about their middle: lift by half the height along the turn.
  const glm::mat4 at = turned(base, turn) * glm::translate(glm::mat4(1.0f), {0, height / 2, 0}) *
                       glm::scale(glm::mat4(1.0f), {diameter, height / 2, diameter});
  const Shapes& k = low_ ? farShapes() : nearShapes();
  // Only an upright column with a low base may lose its disc; a tilted one could show it.
  const bool open = turn == glm::vec3(0) && (origin_ * glm::vec4(base, 1.0f)).y < kBelowCameras;
  if (top < 0) {
    // Only straight columns have a thin version; cones and tapered columns keep the full segment
    // count whatever their diameter.
    if (diameter < kSmall) {
      add(m, open ? *k.openThinColumn : *k.thinColumn, at);
    } else {
      add(m, open ? *k.openColumn : *k.column, at);
    }
  } else if (top == 0) {
    add(m, open ? *k.openCone : *k.cone, at);
  } else {
    // The taper is passed as a ratio because the unit shape has a base diameter of 1: a palm trunk
    // from 0.45 to 0.28 gives about 0.62. openBottom may cut the result only because the mesh is
    // made for this call.
    auto frustum = Mesh::makeFrustum(top / diameter, k.segments);
    add(m, open ? *openBottom(frustum, k.segments) : *frustum, at);
  }
}

// `tube` is a share of the diameter, not world units, because the whole torus is scaled evenly:
// the same value on a ring twice as wide gives a tube twice as thick.
void PropKit::ring(const std::shared_ptr<Material>& m, glm::vec3 centre, float diameter, float tube, glm::vec3 turn) {
  // Only this thickness has a ready-made mesh, so 0.12 is the cheap choice. The tolerance absorbs
  // float rounding and still keeps 0.1 apart.
  if (std::abs(tube - 0.12f) < 1e-3f) {
    add(m, *(low_ ? farShapes() : nearShapes()).ring, glm::scale(turned(centre, turn), {diameter, diameter, diameter}));
  } else {
    // The horizon's haloes are hundreds of pixels wide; a scarf or a cane's hook a few dozen.
    const bool big = diameter > 5;
    const int around = big ? (low_ ? 10 : 20) : (low_ ? 8 : 12), sides = big ? (low_ ? 4 : 5) : (low_ ? 3 : 4);
    add(m, *Mesh::makeTorus(tube, around, sides), glm::scale(turned(centre, turn), {diameter, diameter, diameter}));
  }
}

// --- props ---

float propHalfWidth(Prop prop) {
  // Fixed figures that do not depend on the random draws: the widest Tower block is 7 across, so
  // it takes 3.5 of its 4.0. A kind without a case gets 0.9, so a new wide prop needs its own
  // line.
  switch (prop) {
    case Prop::Tower: return 4.0f;
    case Prop::Mesa: return 5.0f;
    case Prop::Chimney: return 1.6f;
    case Prop::Tank: return 2.2f;
    case Prop::JungleTree: return 2.2f;
    case Prop::Palm: return 2.2f;
    case Prop::Pine: return 1.8f;
    case Prop::RoundTree:
    case Prop::BlossomTree: return 1.9f;
    case Prop::Equalizer: return 1.8f;
    case Prop::Rock: return 1.6f;
    case Prop::Asteroid: return 1.8f;
    case Prop::Satellite: return 2.0f;
    case Prop::Speaker: return 1.0f;
    case Prop::Crystal: return 1.4f;
    default: return 0.9f;
  }
}

// Builds around the kit's current origin with y = 0 at the foot; x runs across the track and z
// along it. `side` is +1 or -1, the sign of x on which the prop stands. Some cases draw more
// numbers than others, so changing one kind also changes the props built later from the same r.
void buildProp(PropKit& k, Prop prop, const PropPaint& p, SeededRandom& r, float side, bool snowy) {
  const float in = -side;  // towards the track
  switch (prop) {
    case Prop::Tower: {
      const float w = range(r, 4, 7), d = range(r, 4, 7), h = range(r, 9, 26);
      k.box(p.windows, {0, h / 2, 0}, {w, h, d});
      k.box(p.trim, {0, h + 0.3f, 0}, {w * 0.9f, 0.6f, d * 0.9f});
      if (r.chance(0.6)) {
        k.column(p.trim, {0, h + 0.6f, 0}, 0.15f, range(r, 2, 5));
        k.ball(p.glow, {0, h + 0.6f + 0.2f, 0}, glm::vec3(0.4f));
      }
      // A neon band on the side that faces the track.
      k.box(p.glow, {in * (w / 2 + 0.02f), range(r, 2, h * 0.6f), 0}, {0.08f, 0.35f, d * 0.8f});
      break;
    }
    case Prop::Pylon: {
      const float h = range(r, 4.5f, 7);
      k.column(p.trim, {0, 0, 0}, 0.3f, h);
      // For a height of 7 the rings sit at 2, 4 and 6, with diameters 0.78, 0.66 and 0.54.
      for (int i = 1; i <= 3; ++i) k.column(p.glow, {0, h * i / 3.5f, 0}, 0.9f - i * 0.12f, 0.1f);
      k.ball(p.glow, {0, h + 0.15f, 0}, glm::vec3(0.45f));
      break;
    }
    case Prop::Speaker: {
      const int stack = 2 + r.below(2);
      for (int i = 0; i < stack; ++i) {
        // Box centres lie 1.45 apart while the boxes are 1.4 tall, which leaves a gap of 0.05
        // between them.
        const float y = 0.7f + i * 1.45f;
        k.box(p.body, {0, y, 0}, {1.3f, 1.4f, 1.5f}, 0.1f);
        for (float dz : {-0.35f, 0.35f}) {
          // A turn of side * 90 about z points the column towards the track. It runs from 0.62 to
          // 0.68 and the box ends at 0.65, so the disc stands out by 0.03.
          k.column(p.glow, {in * 0.62f, y, dz}, 0.55f, 0.06f, -1, {0, 0, side * 90});
          k.ball(p.trim, {in * 0.66f, y, dz}, {0.12f, 0.36f, 0.36f});
        }
      }
      k.box(p.glow, {0, stack * 1.45f + 0.05f, 0}, {1.2f, 0.08f, 1.4f});
      break;
    }
    case Prop::Cactus: {
      const float h = range(r, 2.6f, 4.2f);
      k.column(p.body, {0, 0, 0}, 0.7f, h);
      k.ball(p.body, {0, h, 0}, {0.7f, 0.5f, 0.7f});
      for (float s : {-1.0f, 1.0f}) {
        // Skips an arm about one time in three, along with its two further draws.
        if (r.chance(0.35)) continue;
        const float y = range(r, h * 0.35f, h * 0.6f), len = range(r, 0.9f, 1.4f);
        // Starts at 0.25, inside the trunk's radius of 0.35, so no gap shows, and reaches 0.95 to
        // meet the upright part at 0.75.
        k.column(p.body, {0, y, s * 0.25f}, 0.42f, 0.7f, -1, {s * 90, 0, 0});
        k.column(p.body, {0, y - 0.2f, s * 0.75f}, 0.42f, len);
        k.ball(p.body, {0, y - 0.2f + len, s * 0.75f}, glm::vec3(0.42f));
      }
      if (r.chance(0.5)) k.ball(p.glow, {0, h + 0.25f, 0}, glm::vec3(0.25f));
      break;
    }
    case Prop::Mesa: {
      const float w = range(r, 6, 10), h = range(r, 3, 7), d = range(r, 6, 10);
      k.box(p.trim, {0, h / 2, 0}, {w, h, d}, 0.6f);
      k.box(p.trim, {w * 0.15f, h + 0.6f, 0}, {w * 0.6f, 1.2f, d * 0.6f}, 0.4f);
      break;
    }
    case Prop::Palm: {
      const float h = range(r, 4.5f, 7), lean = range(r, 4, 12) * in;
      // Repeats the trunk's rotation by hand so that the leaves meet its tip: a height of 6
      // leaning 10 degrees ends about 1.04 across and 5.91 up. The sign of `in` makes it lean
      // towards the track.
      const glm::vec3 top{std::sin(glm::radians(lean)) * h, std::cos(glm::radians(lean)) * h, 0};
      k.column(p.trim, {0, 0, 0}, 0.45f, h, 0.28f, {0, 0, -lean});
      for (int i = 0; i < 6; ++i) {
        // Leaves stand 60 degrees apart with up to 10 of jitter each, so neighbours stay at least
        // about 40 apart.
        const float a = i * 60.0f + range(r, -10, 10);
        const glm::vec3 dir{std::cos(glm::radians(a)), 0, std::sin(glm::radians(a))};
        // The leaf is first tipped 22 degrees so its outer end hangs, then swung by -a, which
        // carries its long x axis onto dir.
        k.ball(p.body, top + dir * 1.15f + glm::vec3(0, -0.3f, 0), {2.6f, 0.14f, 0.7f}, {0, -a, -22});
      }
      k.ball(p.trim, top + glm::vec3(0, -0.25f, 0), glm::vec3(0.5f));
      break;
    }
    case Prop::Buoy: {
      // The foot lies 0.2 below the origin. Each tier starts where the one below ends, and its
      // base is as wide as that one's top.
      const float y = -0.2f;
      k.column(p.snow, {0, y, 0}, 1.2f, 0.5f, 1.0f);
      k.column(p.glow, {0, y + 0.5f, 0}, 1.0f, 0.35f, 0.8f);
      k.column(p.snow, {0, y + 0.85f, 0}, 0.8f, 0.3f, 0.6f);
      k.column(p.trim, {0, y + 1.15f, 0}, 0.14f, 1.1f);
      k.ball(p.lamp, {0, y + 2.35f, 0}, glm::vec3(0.42f));
      break;
    }
    case Prop::DiscoBall: {
      const float h = range(r, 3.5f, 5);
      k.column(p.body, {0, 0, 0}, 0.14f, h);
      k.ball(p.trim, {0, h + 0.6f, 0}, glm::vec3(1.3f));
      k.ring(p.glow, {0, h + 0.6f, 0}, 1.9f, 0.12f, {r.chance(0.5) ? 70.0f : 20.0f, 0, 0});
      break;
    }
    case Prop::Equalizer: {
      for (int c = -1; c <= 1; ++c) {
        const int bars = 3 + r.below(8);
        // The topmost bar takes the lamp paint. Bars are 0.38 tall at steps of 0.55, leaving gaps
        // of 0.17.
        for (int i = 0; i < bars; ++i) k.box(i + 1 < bars ? p.glow : p.lamp, {0, 0.3f + i * 0.55f, c * 1.15f}, {0.9f, 0.38f, 0.9f});
      }
      break;
    }
    case Prop::Rock: {
      const int n = 1 + r.below(3);
      for (int i = 0; i < n; ++i) {
        // The centre is at 0.3 s but half the height is 0.45 s, so a rock of s = 2 sinks 0.3 into
        // the ground before its slight roll.
        const float s = range(r, 1.0f, 2.6f);
        k.ball(i == 0 ? p.body : p.trim, {range(r, -0.8f, 0.8f), s * 0.3f, range(r, -0.8f, 0.8f)},
               {s * 1.3f, s * 0.9f, s}, {0, range(r, 0, 180), range(r, -10, 10)});
      }
      break;
    }
    case Prop::LavaCrystal: {
      // The shards below start at 0.2, inside this boulder, which hides their feet.
      k.ball(p.body, {0, 0.2f, 0}, {1.8f, 1.0f, 1.6f});
      for (int i = 0; i < 3; ++i)
        k.cone(p.glow, {range(r, -0.4f, 0.4f), 0.2f, range(r, -0.4f, 0.4f)}, range(r, 0.4f, 0.7f), range(r, 1.2f, 2.6f),
               {range(r, -25, 25), 0, range(r, -25, 25)});
      break;
    }
    case Prop::Pine: {
      const float s = range(r, 0.8f, 1.4f);
      k.column(p.trim, {0, 0, 0}, 0.35f * s, 1.0f * s);
      for (int i = 0; i < 3; ++i) {
        // At s = 1 the tiers start at 0.8, 2.0 and 3.2 and are 2 tall, so each overlaps the next
        // by 0.8; their widths are 3, 2.25 and 1.5.
        const float base = (0.8f + i * 1.2f) * s, d = (3.0f - i * 0.75f) * s;
        k.cone(p.body, {0, base, 0}, d, 2.0f * s);
        // The cap ends at the tier's own tip. Where it starts, 1.2 of 2 up, the tier is 0.4 d
        // wide, so 0.42 d lies just outside it.
        if (snowy) k.cone(p.snow, {0, base + 1.2f * s, 0}, d * 0.42f, 0.8f * s);
      }
      if (snowy) k.ball(p.snow, {0, 0, 0}, {3.2f * s, 0.35f, 3.2f * s});
      break;
    }
    case Prop::Gift: {
      const float w = range(r, 0.8f, 1.3f), h = range(r, 0.7f, 1.2f);
      const auto& wrap = r.chance(0.5) ? p.body : p.glow;
      const float yaw = range(r, -30, 30);
      k.box(wrap, {0, h / 2, 0}, {w, h, w}, 0.06f, {0, yaw, 0});
      // The ribbons are 0.03 larger than the wrap, so they stand out by 0.015 on each face instead
      // of sharing its surface, and they take the same yaw to stay aligned.
      k.box(p.trim, {0, h / 2, 0}, {w + 0.03f, h + 0.03f, 0.16f}, 0, {0, yaw, 0});
      k.box(p.trim, {0, h / 2, 0}, {0.16f, h + 0.03f, w + 0.03f}, 0, {0, yaw, 0});
      for (float s : {-1.0f, 1.0f}) k.ball(p.trim, {s * 0.14f, h + 0.1f, 0}, {0.3f, 0.2f, 0.14f}, {0, yaw, s * 25});
      // The x works out as 0.7 * side, so the second present stands on the side away from the
      // track.
      if (r.chance(0.6)) k.box(p.body, {in * 0.2f + 0.9f * side, 0.3f, 0.7f}, {0.6f, 0.6f, 0.6f}, 0.05f, {0, 20, 0});
      break;
    }
    case Prop::CandyCane: {
      const float h = range(r, 2.2f, 3.2f);
      const int bands = 8;
      // Eight stacked pieces in turn, starting with snow at the foot and ending with trim, the
      // paint of the hook.
      for (int i = 0; i < bands; ++i)
        k.column(i % 2 ? p.trim : p.snow, {0, i * h / bands, 0}, 0.3f, h / bands);
      k.ring(p.trim, {0, h + 0.22f, in * 0.3f}, 0.75f, 0.3f, {90, 90, 0});
      break;
    }
    case Prop::LampPost: {
      const float h = range(r, 3.6f, 4.4f);
      k.box(p.trim, {0, 0.15f, 0}, {0.5f, 0.3f, 0.5f}, 0.05f);
      k.column(p.trim, {0, 0, 0}, 0.16f, h);
      // The arm reaches from the post to 0.9 towards the track, and the lamp hangs near its end at
      // 0.85.
      k.box(p.trim, {in * 0.45f, h, 0}, {0.9f, 0.1f, 0.12f});
      k.ball(p.lamp, {in * 0.85f, h - 0.2f, 0}, {0.4f, 0.34f, 0.4f});
      if (snowy) k.ball(p.snow, {in * 0.4f, h + 0.08f, 0}, {0.9f, 0.1f, 0.2f});
      break;
    }
    case Prop::IceCrystal: {
      for (int i = 0; i < 4; ++i)
        k.cone(i == 0 ? p.glow : p.snow, {range(r, -0.4f, 0.4f), 0, range(r, -0.4f, 0.4f)}, range(r, 0.5f, 0.9f),
               range(r, 1.5f, 3.4f), {range(r, -20, 20), 0, range(r, -20, 20)});
      break;
    }
    case Prop::Snowman: {
      // The three balls overlap slightly, by 0.15 and 0.1, so the body has no gaps.
      k.ball(p.snow, {0, 0.7f, 0}, glm::vec3(1.4f));
      k.ball(p.snow, {0, 1.75f, 0}, glm::vec3(1.0f));
      k.ball(p.snow, {0, 2.5f, 0}, glm::vec3(0.7f));
      k.column(p.trim, {0, 2.75f, 0}, 0.75f, 0.08f);
      k.column(p.trim, {0, 2.8f, 0}, 0.45f, 0.45f);
      k.ring(p.glow, {0, 2.1f, 0}, 0.78f, 0.3f);
      k.cone(p.glow, {in * 0.3f, 2.5f, 0}, 0.12f, 0.35f, {0, 0, side * 90});
      for (float dz : {-0.12f, 0.12f}) k.ball(p.trim, {in * 0.31f, 2.62f, dz}, glm::vec3(0.08f));
      break;
    }
    case Prop::JungleTree: {
      const float h = range(r, 6, 9);
      k.column(p.trim, {0, 0, 0}, 0.8f, h, 0.45f);
      for (int i = 0; i < 4; ++i)
        k.ball(p.body, {range(r, -1.2f, 1.2f), h + range(r, -0.8f, 0.6f), range(r, -1.2f, 1.2f)},
               {range(r, 2.6f, 3.8f), range(r, 1.4f, 2.2f), range(r, 2.6f, 3.8f)});
      break;
    }
    case Prop::Mushroom: {
      const float h = range(r, 1.2f, 2.6f), d = range(r, 1.6f, 2.8f);
      k.column(p.snow, {0, 0, 0}, 0.4f, h, 0.3f);
      k.ball(p.glow, {0, h, 0}, {d, d * 0.45f, d});
      for (int i = 0; i < 3; ++i) {
        // Roughly a full turn in radians. At 0.3 d from the middle the cap's surface is 0.18 d
        // high, so spots centred at 0.17 d stand half out of it.
        const float a = range(r, 0, 6.28f);
        k.ball(p.lamp, {std::cos(a) * d * 0.3f, h + d * 0.17f, std::sin(a) * d * 0.3f}, glm::vec3(0.18f));
      }
      break;
    }
    case Prop::Asteroid: {
      // The range goes well below zero, so asteroids float beneath the track's height as well as
      // above it.
      const float y = range(r, -9, 6);
      const float s = range(r, 1.0f, 3.0f);
      k.ball(p.body, {0, y, 0}, {s * 1.2f, s, s * 0.9f}, {range(r, 0, 90), range(r, 0, 180), 0});
      k.ball(p.body, {s * 0.5f, y + s * 0.3f, s * 0.2f}, glm::vec3(s * 0.5f));
      k.ring(p.trim, {0, y + s * 0.49f, 0}, s * 0.35f, 0.12f, {range(r, -15, 15), 0, 0});
      break;
    }
    case Prop::Satellite: {
      const float y = range(r, 2, 4.5f);
      // Body and panels share both this turn and their centre, so the panels keep running through
      // the body at any angle.
      const glm::vec3 turn{range(r, -20, 20), range(r, 0, 180), range(r, -15, 15)};
      k.box(p.trim, {0, y, 0}, {1.0f, 1.0f, 1.3f}, 0.08f, turn);
      k.box(p.glow, {0, y, 0}, {4.2f, 0.06f, 0.9f}, 0, turn);
      k.cone(p.trim, {0, y + 0.5f, 0}, 0.9f, 0.6f, turn);
      break;
    }
    case Prop::Lollipop: {
      const float h = range(r, 2.2f, 3.4f);
      k.column(p.snow, {0, 0, 0}, 0.14f, h);
      const auto& candy = r.chance(0.5) ? p.body : p.glow;
      // The sweet faces the runner coming down the track.
      k.column(candy, {0, h + 0.75f, -0.12f}, 1.5f, 0.24f, -1, {90, 0, 0});
      // The disc spans z from -0.12 to 0.12 around the stick; the ring sits at -0.13 to show on
      // the face towards the runner.
      k.ring(p.snow, {0, h + 0.75f, -0.13f}, 1.0f, 0.12f, {90, 0, 0});
      break;
    }
    case Prop::Gumdrop: {
      // The second draw happens only when the first fails, which gives glow 40 percent and body
      // and trim 30 each.
      const auto& candy = r.chance(0.4) ? p.glow : (r.chance(0.5) ? p.body : p.trim);
      const float s = range(r, 0.8f, 1.4f);
      k.column(candy, {0, 0, 0}, 1.1f * s, 0.6f * s, 0.8f * s);
      // As wide as the column's top and centred on its rim, so its upper half closes the sweet as
      // a dome.
      k.ball(candy, {0, 0.6f * s, 0}, {0.8f * s, 0.5f * s, 0.8f * s});
      break;
    }
    case Prop::BlossomTree: {
      const float h = range(r, 2.6f, 3.6f);
      k.column(p.trim, {0, 0, 0}, 0.4f, h, 0.25f, {0, 0, range(r, -8, 8)});
      // The last of the four crowns uses the snow paint as pale blossom, whether or not the scene
      // is snowy.
      for (int i = 0; i < 4; ++i)
        k.ball(i == 3 ? p.snow : p.body, {range(r, -1.0f, 1.0f), h + range(r, -0.3f, 0.7f), range(r, -1.0f, 1.0f)},
               glm::vec3(range(r, 1.6f, 2.4f)));
      break;
    }
    case Prop::Lantern: {
      k.column(p.trim, {0, 0, 0}, 0.12f, 2.3f);
      k.box(p.trim, {in * 0.3f, 2.3f, 0}, {0.7f, 0.08f, 0.1f});
      k.ball(p.glow, {in * 0.6f, 1.85f, 0}, {0.55f, 0.75f, 0.55f});
      k.column(p.trim, {in * 0.6f, 2.18f, 0}, 0.3f, 0.1f);
      break;
    }
    case Prop::RoundTree: {
      const float h = range(r, 1.8f, 2.8f), s = range(r, 2.4f, 3.4f);
      // The trunk goes 0.5 past h to end inside the crown, whose underside lies at h - 0.175 s.
      k.column(p.trim, {0, 0, 0}, 0.4f, h + 0.5f);
      k.ball(r.chance(0.3) ? p.glow : p.body, {0, h + s * 0.4f, 0}, {s, s * 1.15f, s});
      break;
    }
    case Prop::Pumpkin: {
      const float s = range(r, 0.8f, 1.3f);
      k.ball(p.glow, {0, 0.45f * s, 0}, {1.2f * s, 0.9f * s, 1.0f * s});
      // A second ball, long along z where the first is long along x, gives the pumpkin its bulges.
      k.ball(p.glow, {0, 0.45f * s, 0}, {1.0f * s, 0.92f * s, 1.2f * s});
      k.column(p.trim, {0, 0.85f * s, 0}, 0.12f, 0.3f * s);
      break;
    }
    case Prop::Chimney: {
      const float h = range(r, 16, 26);
      k.column(p.body, {0, 0, 0}, 2.6f, h, 1.9f);
      // The bands narrow with the shaft: 2.55, 2.35 and 2.15 wide where it measures about 2.39,
      // 2.18 and 1.96, so each stands out by under 0.1.
      for (int i = 1; i <= 3; ++i) k.column(p.glow, {0, h * i / 3.3f, 0}, 2.75f - i * 0.2f, 0.3f);
      k.column(p.lamp, {0, h, 0}, 1.95f, 0.2f);
      break;
    }
    case Prop::Tank: {
      const float d = range(r, 3, 4.2f), h = range(r, 2, 3.5f);
      k.column(p.body, {0, 0, 0}, d, h);
      k.ball(p.trim, {0, h, 0}, {d, d * 0.35f, d});
      // Four percent wider than the tank, so the band shows outside the wall.
      k.column(p.glow, {0, h * 0.5f, 0}, d * 1.04f, 0.25f);
      break;
    }
    case Prop::Crystal: {
      k.ball(p.body, {0, 0, 0}, {2.0f, 0.8f, 2.0f});
      const int n = 3 + r.below(3);
      for (int i = 0; i < n; ++i)
        k.cone(i % 3 == 0 ? p.lamp : p.glow, {range(r, -0.5f, 0.5f), 0.1f, range(r, -0.5f, 0.5f)}, range(r, 0.45f, 0.9f),
               range(r, 1.2f, 3.8f), {range(r, -28, 28), 0, range(r, -28, 28)});
      break;
    }
  }
}

// --- the horizon ---

namespace {

// A rainbow's bands, one unlit material each.
const std::shared_ptr<Material>& rainbowBand(int i) {
  // The bands do not depend on the look, so they are kept here and made on first use. `i` must be
  // 0 to 5, the size of both arrays.
  static const Color colours[] = {{1, 0.25f, 0.3f, 1}, {1, 0.6f, 0.2f, 1}, {1, 0.92f, 0.3f, 1},
                                  {0.35f, 0.9f, 0.45f, 1}, {0.3f, 0.6f, 1, 1}, {0.6f, 0.4f, 1, 1}};
  static std::shared_ptr<Material> bands[6];
  if (!bands[i]) {
    bands[i] = paintOf("Rainbow" + std::to_string(i), colours[i], 0.25f, false);
    bands[i]->setFloat("_Fog", 0.0f);
  }
  return bands[i];
}

// Nine peaks from x = -150 to 150 in steps of 37.5, each shifted by up to 10. Takes the caller's
// random stream, so what was drawn before it shapes the range.
void mountains(PropKit& k, const PropPaint& p, SeededRandom& r, bool snowCaps) {
  for (int i = 0; i < 9; ++i) {
    const float x = -150 + i * 37.5f + range(r, -10, 10), h = range(r, 30, 60), d = h * range(r, 1.6f, 2.2f);
    const float z = range(r, 0, 40);
    k.cone(p.far, {x, -2, z}, d, h);
    // For a height of 50 the cap runs from 29 to 48.5, just over the peak at 48. It is a little
    // wider than the peak at its foot and moved slightly towards the viewer, so the rock does not
    // poke through.
    if (snowCaps) k.cone(p.snow, {x, -2 + h * 0.62f, z - d * 0.02f}, d * 0.4f, h * 0.39f);
  }
}

}  // namespace

// Seeds its own stream from the scene's name, so building the same scene again in a run gives the
// same horizon, whatever the props have drawn. Smaller z is nearer the viewer.
void buildHorizon(PropKit& k, const LevelLook& look, const PropPaint& p) {
  SeededRandom r(std::hash<std::string>{}(look.scene));
  switch (look.horizonKind) {
    case Horizon::Stage: {
      for (float s : {-1.0f, 1.0f}) {
        k.box(p.trim, {s * 42, 18, 0}, {3, 40, 3});
        // Lamps sit at 36, 29, 22 and 15 on either side, slightly in front of the beam.
        for (int i = 0; i < 4; ++i) k.ball(p.lamp, {s * 36 + s * -i * 7.0f, 37, -2}, glm::vec3(2.2f));
      }
      k.box(p.trim, {0, 38, 0}, {90, 3, 3});
      // A torus lies flat as made, as the Snowman's scarf does; 90 degrees about x stands it up to
      // face the track.
      k.ring(p.sky, {0, 16, 4}, 56, 0.04f, {90, 0, 0});
      k.ring(p.glow, {0, 16, 5}, 44, 0.03f, {90, 0, 0});
      k.box(p.body, {0, 2, 6}, {80, 8, 10}, 1.0f);
      break;
    }
    case Horizon::Skyline: {
      // Only 1 deep, so the ball reads as a flat disc in the sky.
      k.ball(p.sky, {40, 55, 40}, {16, 16, 1});
      for (int i = 0; i < 22; ++i) {
        const float w = range(r, 7, 14), h = range(r, 14, 48);
        // Towers stand 13 apart and are 7 to 14 wide, so some merge into one outline; their feet
        // lie at -2.
        k.box(p.windows, {-140 + i * 13.0f, h / 2 - 2, range(r, -10, 20)}, {w, h, w});
      }
      break;
    }
    case Horizon::Sun: {
      // With a radius of 30 around y = 12 the lower part falls below zero, and the peaks added
      // after it stand in front.
      k.ball(p.sky, {0, 12, 40}, {60, 60, 1});
      k.ring(p.sky, {0, 12, 38}, 74, 0.02f, {90, 0, 0});
      mountains(k, p, r, false);
      break;
    }
    case Horizon::Moon: {
      k.ball(p.sky, {-30, 42, 40}, {24, 24, 1});
      k.ring(p.sky, {-30, 42, 39}, 34, 0.02f, {90, 0, 0});
      for (int i = 0; i < 6; ++i)
        k.ball(p.far, {-120 + i * 48.0f + range(r, -10, 10), -3, range(r, 0, 30)}, {range(r, 40, 70), range(r, 10, 22), 30});
      break;
    }
    case Horizon::DiscoBall: {
      // The rod starts at 40, inside the ball that reaches up to 50, so it seems to hang from
      // above.
      k.column(p.trim, {0, 40, 20}, 0.8f, 60);
      k.ball(p.trim, {0, 36, 20}, glm::vec3(28));
      k.ring(p.sky, {0, 36, 20}, 40, 0.03f, {70, 0, 0});
      k.ring(p.glow, {0, 36, 20}, 46, 0.02f, {110, 30, 0});
      break;
    }
    case Horizon::Volcanoes: {
      const float xs[] = {-80, 0, 70};
      for (int i = 0; i < 3; ++i) {
        // The middle cone is the tallest, and the three come nearer from left to right, at z = 30,
        // 20 and 10.
        const float h = i == 1 ? 70.0f : 48.0f;
        k.column(p.body, {xs[i], -2, 30.0f - i * 10}, h * 1.8f, h, h * 0.25f);
        k.ring(p.sky, {xs[i], h - 2.2f, 30.0f - i * 10}, h * 0.27f, 0.1f);
        // The cone's rim is at h - 2; this flattened ball reaches h - 1.75, so the glow rises just
        // above it.
        k.ball(p.sky, {xs[i], h - 2.5f, 30.0f - i * 10}, {h * 0.24f, 1.5f, h * 0.24f});
      }
      break;
    }
    case Horizon::ChristmasTree: {
      for (int i = 0; i < 4; ++i) {
        // Tiers start at 6, 19, 32 and 45 with widths 44, 34, 24 and 14. Each is 22 tall, so they
        // overlap by 9 and the tip reaches 67, where the star at 64 covers it.
        const float base = 6.0f + i * 13.0f, d = 44.0f - i * 10;
        k.cone(p.body, {0, base, 30}, d, 22);
        k.cone(p.snow, {0, base + 12, 29.5f}, d * 0.45f, 10);
        for (int j = 0; j < 6; ++j) {
          // Six lights per tier, 60 degrees apart; the 25 degrees added per tier keep them from
          // lining up in columns.
          const float a = glm::radians(j * 60.0f + i * 25.0f);
          k.ball(j % 2 ? p.lamp : p.glow, {std::cos(a) * d * 0.4f, base + 3, 30 + std::sin(a) * d * 0.4f - 3},
                 glm::vec3(2.2f));
        }
      }
      k.column(p.trim, {0, -2, 30}, 6, 9);
      k.ball(p.sky, {0, 64, 30}, glm::vec3(7));
      k.ring(p.sky, {0, 64, 29}, 16, 0.05f, {90, 0, 0});
      for (int i = 0; i < 7; ++i)
        k.ball(p.snow, {-150 + i * 50.0f + range(r, -10, 10), -4, range(r, 0, 40)}, {range(r, 50, 80), range(r, 14, 26), 40});
      break;
    }
    case Horizon::Mountains: mountains(k, p, r, true); break;
    case Horizon::Planet: {
      k.ball(p.sky, {30, 45, 40}, glm::vec3(50));
      // More than twice the planet's diameter of 50, so the ring stays clear of it, tilted about
      // two axes.
      k.ring(p.far, {30, 45, 40}, 110, 0.05f, {-15, 0, 18});
      k.ball(p.glow, {-60, 60, 60}, glm::vec3(8));
      k.ball(p.trim, {-25, 25, 10}, glm::vec3(5));
      break;
    }
    case Horizon::StripedSun: {
      k.ball(p.sky, {0, 22, 40}, {70, 70, 1});
      // Bars at 2, 7.2 and so on up to 28 cut the disc into bands, thickening from 1 to 2.75. They
      // stand 2 in front of the disc and are 10 wider, so they cross it completely.
      for (int i = 0; i < 6; ++i) k.box(p.trim, {0, 2.0f + i * 5.2f, 38}, {80, 1.0f + i * 0.35f, 0.5f});
      mountains(k, p, r, false);
      break;
    }
    case Horizon::Rainbow: {
      // Arches from 150 down to 100 across, centred at -6 so that the lower halves lie below the
      // ground line. The tube shrinks with the diameter, from 6.75 to 4.5 by the same share.
      for (int i = 0; i < 6; ++i) k.ring(rainbowBand(i), {0, -6, 40}, 150.0f - i * 10, 0.045f, {90, 0, 0});
      for (int i = 0; i < 8; ++i)
        k.ball(p.snow, {-150 + i * 42.0f + range(r, -10, 10), 0, range(r, 0, 40)}, {range(r, 30, 50), range(r, 8, 16), 24});
      break;
    }
    case Horizon::Crystal: {
      // The middle crystal has a fixed size and the sky paint, and draws no numbers for its width
      // and height; its neighbours do.
      for (int i = 0; i < 5; ++i)
        k.cone(i == 2 ? p.sky : p.glow, {-40 + i * 20.0f + range(r, -5, 5), -4, 30 + range(r, -10, 10)},
               i == 2 ? 22.0f : range(r, 10, 16), i == 2 ? 80.0f : range(r, 30, 55), {range(r, -12, 12), 0, range(r, -12, 12)});
      mountains(k, p, r, false);
      break;
    }
    case Horizon::Smokestacks: {
      for (int i = 0; i < 7; ++i) {
        const float x = -120 + i * 40.0f + range(r, -8, 8), h = range(r, 30, 55), z = range(r, 0, 30);
        k.column(p.far, {x, -2, z}, 8, h, 6);
        // The glowing mouth spans h - 2.5 to h - 1.5 around the chimney's top at h - 2, and its
        // 6.4 against 6 makes it show outside.
        k.column(p.sky, {x, h - 2.5f, z}, 6.4f, 1.0f);
      }
      // Lies behind the farthest chimney, which is at z = 30, and reaches 160 either way, past the
      // outermost at 128.
      k.box(p.sky, {0, 0, 45}, {320, 6, 2});
      break;
    }
  }
}

}  // namespace kelvora::content
