#pragma once
// CurvedWorld: bends the level's world during a run. It keeps a curvature and a distance and
// hands them to every world material as the global shader parameters "_Curvature" and
// "_Distance" once a frame. The level controller raises four phase flags at fixed points of
// the clock; each phase moves the curvature a step every frame for five seconds of game time:
// the track bends one way, back, the other way, then holds.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

class CurvedWorld : public Component {
  KELVORA_COMPONENT(CurvedWorld)

 public:
  glm::vec3 Curvature{0.0f};       // unscaled
  float Distance = 0;              // sent unchanged as "_Distance"
  float z_curve = 0;
  float y_curve = 0;
  float CurvatureScaleUnit = 1000;  // divisor before sending; 0 sends the raw values

  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  // Phases 2 to 4: x to 0, y to y_curve, z_curve moved by zStep and copied into z.
  void bendWithHeight(float zStep);
  // Each phase's end, 5 s of game time after each frame of the phase (a timer per frame, so
  // the later ones repeat the end's writes).
  void CurveEnd();
  void CurveEnd2();
  void CurveEnd3();
  void CurveEnd4();

  int CurvatureID = -1;
  int DistanceID = -1;
};

}  // namespace kelvora
