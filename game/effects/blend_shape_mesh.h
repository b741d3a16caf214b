#pragma once
// BlendShapeMesh: the shape weights of a mesh that can deform (an eyelid that closes). Our
// meshes are rigid primitives, so each weight is a plain field and shape 0 is shown by
// squashing the object's height: weight 0 keeps the rest shape, 100 leaves `closedHeight` of it.
// The rest scale is the object's local scale when a weight is first written.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

class BlendShapeMesh : public Component {
  KELVORA_COMPONENT(BlendShapeMesh)

 public:
  static constexpr int kShapes = 4;
  float closedHeight = 0.1f;  // fraction of the rest height shown at weight 100 of shape 0

  // Weight of shape `index` (0..100 in use); an unknown index reads 0.
  float blendShapeWeight(int index) const;
  // An unknown index does nothing. Weights outside 0..100 are kept as given; the shown height
  // clamps them.
  void setBlendShapeWeight(int index, float weight);

 private:
  std::array<float, kShapes> weights_{};
  glm::vec3 restScale_{1.0f};
  bool haveRest_ = false;
};

}  // namespace kelvora
