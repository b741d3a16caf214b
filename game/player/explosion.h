#pragma once
// Explosion: the cube slicer. When the runner breaks a cube, it throws two half-pieces forward,
// up and apart from just ahead of its own position, sets them spinning, gives them the level's
// sliced-cube material, destroys them 4 s later, and blasts every rigid body near it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace kelvora {

class Material;

class Explosion : public Component {
  KELVORA_COMPONENT(Explosion)

 public:
  float F_force = 3200;        // forward force on each piece; follows the colour phases
  float cubeSize = 1;          // edge length and mass of a piece
  int cubesInRow = 2;          // slicing steps per break; only steps 0 and 1 make a piece
  bool firstCube = false;
  bool secondcube = false;
  float explosionForce = 50;
  float explosionRadius = 4;
  float explosionUpward = 0.4f;
  std::shared_ptr<Material> SlicedCubeMaterial;
  std::shared_ptr<Material> CurvedSlicedCubeMaterial;
  std::shared_ptr<Material> SlicedCubeMaterial_7;
  bool lvl_3one = false;
  bool lvl_3two = false;

  int runOrder() const override { return -2; }  // reads the colour flags before the theme consumes them
  void onFirstFrame() override;
  void onFrame() override;
  void explode();
  void createPiece(int step);

  static void bindOperations(Bindings<Explosion>& b);

 private:
  Sequence Delayed(ObjectRef piece);
};

}  // namespace kelvora
