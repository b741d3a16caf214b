/*
 * Steps a curvature while a phase flag in TileManager is up, then sends it to the shaders every
 * frame. Each phase starts timers that lower its own flag and raise the matching controller flag,
 * which is how the end of a phase is reported back. z_curve carries over between phases, so each
 * one bends on from where the last stopped.
 */
#include "game/effects/curved_world.h"

#include "engine/core/engine.h"
#include "engine/render/shader_globals.h"
#include "game/run/tile_manager.h"

namespace kelvora {

void CurvedWorld::onCreate() {
  // Any curvature set before creation is discarded; Distance and the scale unit are kept.
  Curvature = glm::vec3(0.0f);
  z_curve = y_curve = 0;
}

void CurvedWorld::onEnable() {
  CurvatureID = ShaderGlobals::propertyId("_Curvature");
  DistanceID = ShaderGlobals::propertyId("_Distance");
}

// The step is per frame, not per second: a five-second phase at 60 frames moves z by 2.7.
void CurvedWorld::onFrame() {
  if (TileManager::firstcurve) {
    Curvature.x = Curvature.y = 0;
    z_curve += 0.009f;
    Curvature.z = z_curve;
    startTimer<&CurvedWorld::CurveEnd>(5, "CurveEnd");
  }
  if (TileManager::secondCurve) {
    bendWithHeight(-0.009f);
    startTimer<&CurvedWorld::CurveEnd2>(5, "CurveEnd2");
  }
  if (TileManager::thirdCurve) {
    bendWithHeight(-0.009f);
    startTimer<&CurvedWorld::CurveEnd3>(5, "CurveEnd3");
  }
  if (TileManager::fourthCurve) {
    // A zero step holds z_curve at its current value for the whole phase.
    bendWithHeight(0);
    startTimer<&CurvedWorld::CurveEnd4>(5, "CurveEnd4");
  }
  ShaderGlobals* globals = engine().service<ShaderGlobals>();
  if (!globals) return;
  const float s = CurvatureScaleUnit;
  // The zero check avoids a division by zero. With the default unit of 1000, a z of 2.7 is sent as
  // 0.0027.
  const glm::vec3 sent = s == 0 ? Curvature : Curvature / s;
  globals->setVector(CurvatureID, glm::vec4(sent, 0.0f));
  globals->setFloat(DistanceID, Distance);
}

void CurvedWorld::bendWithHeight(float zStep) {
  Curvature.x = 0;
  Curvature.y = y_curve;
  z_curve += zStep;
  Curvature.z = z_curve;
}

void CurvedWorld::CurveEnd() {
  TileManager::firstcurve = false;
  TileManager::firstcurveController = true;
}

void CurvedWorld::CurveEnd2() {
  TileManager::secondCurve = false;
  TileManager::secondCurveCOntroller = true;
}

void CurvedWorld::CurveEnd3() {
  TileManager::thirdCurve = false;
  TileManager::thirdCurveController = true;
}

void CurvedWorld::CurveEnd4() {
  TileManager::fourthCurve = false;
  TileManager::fourthCurveController = true;
}

}  // namespace kelvora
