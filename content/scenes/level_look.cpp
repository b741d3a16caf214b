#include "content/scenes/level_look.h"

#include <glm/glm.hpp>

#include "content/scenes/level_palettes.h"
#include "engine/physics/primitives.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"

namespace kelvora::content {

namespace {

constexpr Color kNoEmission{0, 0, 0, 1};

std::shared_ptr<Material> surface(MaterialLibrary& library, const char* name, Color color, float glow,
                                  float edgeGlow) {
  auto m = library.add(name, color, kNoEmission);
  m->setFloat("_Glow", glow);
  m->setFloat("_EdgeGlow", edgeGlow);
  return m;
}

glm::vec4 vec(Color c, float strength) { return {c.r, c.g, c.b, strength}; }

}  // namespace

void addLevelMaterials(MaterialLibrary& library) { addLevelMaterials(library, levelLookAt(0)); }

void addLevelMaterials(MaterialLibrary& library, const LevelLook& look) {
  auto track = surface(library, "Track", look.track, 0.0f, 0.0f);
  track->setFloat("_Pattern", 1);
  track->setFloat("_PatternScale", look.lineSpacing);
  track->setVector("_PatternColor", vec(look.trackLines, 0.32f));
  track->setFloat("_Shininess", 0.6f);
  track->setFloat("_Rim", 0.0f);

  auto edge = surface(library, "Edge", look.edge, 1.1f, 0.0f);
  edge->setFloat("_Rim", 0.0f);

  // Cubes and their halves: lit faces, a glowing outline, tops a little brighter. Where a
  // level gives its pieces no material of its own they keep the primitives' default one,
  // which takes the cubes' look too.
  auto cubeLook = [&](Material& cube) {
    cube.color = look.cube;
    cube.emission = kNoEmission;
    cube.setFloat("_Glow", 0.18f);
    cube.setFloat("_EdgeGlow", 0.7f);
    cube.setFloat("_TopGlow", 0.3f);
    cube.setFloat("_Shininess", 0.5f);
    cube.setFloat("_Rim", 0.25f);
  };
  for (const char* name : {"Cube", "Piece", "CurvedPiece"}) cubeLook(*library.add(name, look.cube, kNoEmission));
  cubeLook(*primitiveMaterial());

  // Hurdles: dark stripes down the front, the top lit in the hurdle's colour.
  auto hurdle = surface(library, "Hurdle", look.hurdle, 0.15f, 0.25f);
  hurdle->setFloat("_TopGlow", 0.9f);
  hurdle->setFloat("_Pattern", 2);
  hurdle->setFloat("_PatternScale", 0.6f);
  hurdle->setVector("_PatternColor", vec(look.stripe, 0.85f));

  library.add("Runner", {0.95f, 0.95f, 1.0f, 1}, {0.1f, 0.1f, 0.2f, 1});
  surface(library, "SideLamp", look.sideLamp, 1.0f, 0.0f)->lit = false;
  surface(library, "Background", look.background, 0.7f, 0.2f)->setFloat("_Fog", 0.35f);  // far light towers
  // Its glow is what the "Level 1" theme sets: a dark body under it.
  auto rotating = library.add("Rotating", {0.08f, 0.08f, 0.12f, 1}, look.rotating);
  rotating->setFloat("_Glow", 0.0f);
  rotating->setFloat("_EdgeGlow", 0.0f);
  surface(library, "TopLight", look.topLight, 1.4f, 0.0f)->lit = false;
  surface(library, "WinStage", {1.0f, 0.82f, 0.2f, 1}, 0.5f, 0.35f);
}

}  // namespace kelvora::content
