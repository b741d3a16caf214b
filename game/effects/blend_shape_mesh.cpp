/*
 * Stores shape weights and turns the weight of shape 0 into a vertical squash of the object.
 */
#include "game/effects/blend_shape_mesh.h"

#include <algorithm>

#include "engine/core/object.h"

namespace kelvora {

float BlendShapeMesh::blendShapeWeight(int index) const {
  return index >= 0 && index < kShapes ? weights_[static_cast<size_t>(index)] : 0.0f;
}

void BlendShapeMesh::setBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= kShapes) return;
  weights_[static_cast<size_t>(index)] = weight;
  if (index != 0) return;
  if (!haveRest_) {
    restScale_ = object().localScale();
    haveRest_ = true;
  }
  const float closed = std::clamp(weight / 100.0f, 0.0f, 1.0f);
  glm::vec3 s = restScale_;
  // Scaling starts from the rest scale, so repeated writes do not add up. With closedHeight 0.1,
  // weight 50 gives 1 - 0.9 * 0.5 = 0.55 of the rest height.
  s.y *= 1.0f - (1.0f - closedHeight) * closed;
  object().setLocalScale(s);
}

}  // namespace kelvora
