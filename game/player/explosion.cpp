/*
 * Turns one explode call into two thrown pieces and a blast on the bodies around. explode raises
 * one of two flags before each createPiece, which reads the flag to choose the piece's side and
 * spin, then lowers it. onFrame keeps F_force in step with the colour phases, so a piece gets the
 * force of the phase current at the break.
 */
#include "game/player/explosion.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitives.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/effects/change_color.h"
#include "game/run/tile_manager.h"

namespace kelvora {

void Explosion::bindOperations(Bindings<Explosion>& b) { b.op("explode", &Explosion::explode); }

void Explosion::onFirstFrame() { lvl_3one = lvl_3two = false; }

// The two lvl_3 flags latch, so the force outlasts the colour flags that set it: 3200 at the
// start, 3500 after the first change, 3700 after the second. Once lvl_3two is up, the first change
// can no longer bring 3500 back.
void Explosion::onFrame() {
  if (TileManager::firstColorChange && !lvl_3two) {
    F_force = 3500;
    lvl_3one = true;
  }
  if (TileManager::secondColorChange) {
    lvl_3two = true;
    F_force = 3700;
  }
  if (!lvl_3one) F_force = 3200;
}

void Explosion::explode() {
  for (int i = 0; i < cubesInRow; ++i) {
    if (i == 0) {
      firstCube = true;
      createPiece(i);
    } else if (i == 1) {
      secondcube = true;
      createPiece(i);
    }
  }
  const glm::vec3 centre = object().position();
  for (Collider* c : overlapSphere(engine(), centre, explosionRadius))
    if (RigidBody* body = c->object().get<RigidBody>())
      body->addExplosionForce(explosionForce, centre, explosionRadius, explosionUpward);
}

void Explosion::createPiece(int) {
  const std::string& scene = engine().scenes().activeName();
  const bool level12 = scene == "Level 12";
  Object& piece = level12 ? createSphere(engine(), "Piece") : createCube(engine(), "Piece");
  if (level12)
    if (auto* look = piece.get<MeshRenderer>()) {
      // A round piece is at most about 200 pixels across: 16 segments round it; thrown far
      // ahead it is a few dozen pixels, where 10 do.
      static const std::shared_ptr<const Mesh> ball = Mesh::makeSphere(10, 16);
      static const std::shared_ptr<const Mesh> farBall = Mesh::makeSphere(6, 10);
      look->mesh = ball;
      look->lowDetail = farBall;
      look->lowDetailBeyond = 30.0f;
    }
  // With cubeSize 1 a piece is 1.5 wide and high on Level 12 and 1 elsewhere; the depth stays 0.5
  // and the mass stays cubeSize.
  const float e = cubeSize + (level12 ? 0.5f : 0.0f);
  piece.setLocalScale({e, e, 0.5f});

  const glm::vec3 at = object().position();
  const glm::vec3 forward = object().forward(), up = object().up(), right = object().right();
  // The offset is along the world axes, while the three forces follow this object's own axes.
  auto throwPiece = [&](glm::vec3 offset, float sideways, glm::vec3 spin) {
    piece.setPosition(at + offset);
    RigidBody::Def def;
    def.mass = cubeSize;
    def.debris = true;  // pieces meet the track and each other, never a trigger
    auto& body = piece.add<RigidBody>(def);
    body.addForce(forward * F_force);
    body.addForce(up * 800.0f);
    body.addForce(right * sideways);
    Tween::rotateTo(piece, spin, TweenDef{}.over(0.3).easing(Ease::Linear).forever(LoopType::Incremental));
  };
  // firstCube is tested first, so it has to be lowered here, or the second piece would also go
  // left.
  if (firstCube) {
    throwPiece({0, 0.5f, 2}, -300, {60, 0, 180});
    firstCube = false;
  } else if (secondcube) {
    throwPiece({1, 0.5f, 2}, 300, {0, -180, 0});
    secondcube = false;
  }

  if (auto* renderer = piece.get<MeshRenderer>()) {
    static const char* kPlainScenes[] = {"Level 1", "Level 3", "Level 4", "Level 5", "Level 6", "Level 9", "Level 11"};
    for (const char* s : kPlainScenes)
      if (scene == s && SlicedCubeMaterial) renderer->material = SlicedCubeMaterial;
    if (scene == "Level 7") {
      if (CurvedSlicedCubeMaterial) CurvedSlicedCubeMaterial->color = ChangeColor::forexplosion;
      if (SlicedCubeMaterial_7) renderer->material = SlicedCubeMaterial_7;
    }
  }
  // The sequence holds an ObjectRef, not a pointer, because the piece may be gone before the wait
  // ends.
  startSequence(Delayed(ObjectRef(&piece)));
}

Sequence Explosion::Delayed(ObjectRef piece) {
  co_await waitSeconds(4);
  if (Object* p = piece.get()) engine().destroy(*p);
}

}  // namespace kelvora
