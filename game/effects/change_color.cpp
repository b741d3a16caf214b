#include "game/effects/change_color.h"

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "game/player/player_controller.h"
#include "game/run/tile_manager.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};

void paint(const std::shared_ptr<Material>& m, Color c) {
  if (m) m->color = c;
}
void glow(const std::shared_ptr<Material>& m, Color c) {
  if (m) m->emission = c;
}
}  // namespace

void ChangeColor::bindOperations(Bindings<ChangeColor>& b) { b.op("changethebool", &ChangeColor::changethebool); }

void ChangeColor::onFirstFrame() {
  forexplosion = lvl7color;
  const std::string& scene = engine().scenes().activeName();
  if (scene == "Level 1") {
    for (Object* light : TopLights) setShown(light, false);
    glow(RotatingMaterial, color_3);
    paint(HurdleMaterial, kRed);
    paint(slicedCubeColor, color_3);
    paint(cubeMaterial, color_3);
  }
  if (scene == "Level 3") restingLampLook();
  if (scene == "Level 4" || scene == "Level 5" || scene == "Level 6") {
    paint(HurdleMaterial, kRed);
    paint(slicedCubeColor, color_3);
    paint(cubeMaterial, color_3);
  }
}

void ChangeColor::onFrame() {
  const bool hit = PlayerController::onHit;
  setShown(part, hit);
  const std::string& scene = engine().scenes().activeName();
  if (scene == "Level 1") {
    if (TileManager::firstColorChange) {
      paint(HurdleMaterial, kRed);
      paint(cubeMaterial, color_2);
      paint(slicedCubeColor, color_2);
      glow(RotatingMaterial, color_2);
      TileManager::firstColorChange = false;
    }
    if (TileManager::secondColorChange) {
      paint(HurdleMaterial, kRed);
      glow(RotatingMaterial, color_1);
      paint(cubeMaterial, color_1);
      paint(slicedCubeColor, color_1);
      TileManager::secondColorChange = false;
    }
    if (PlayerController::onHit) {
      if (!OnTimeOnly) {
        OnTimeOnly = true;
        if (!TopLights.empty())
          setShown(TopLights[static_cast<size_t>(engine().random().range(0, static_cast<int>(TopLights.size())))],
                   true);
      }
      paint(Level_1SideBar, kYellow);
      startTimer<&ChangeColor::ColorChange>(0.2, "ColorChange");
    } else {
      paint(Level_1SideBar, kGreen);
    }
  }
  if (scene == "Level 3") {
    if (PlayerController::onHit)
      strikeLampLook(0.2);
    else
      restingLampLook();
  }
  if (scene == "Level 4") {
    Random& r = engine().random();
    const float red = r.value(), green = r.value(), blue = r.value();
    borderlinelvl4 = {red, green, blue, 1};
    paint(Borderlvl4, borderlinelvl4);
    if (PlayerController::onHit) {
      setShown(lvl4_left, true);
      strikeLampLook(0.3);
    } else {
      setShown(lvl4_left, false);
      restingLampLook();
    }
  }
  if (scene == "Level 7") paint(cubeMaterial, lvl7color);
}

void ChangeColor::strikeLampLook(double delay) {
  paint(SideLamps, kWhite);
  paint(BackgroundLights, kYellow);
  setShown(sideLights, true);
  callLater("changethebool", delay);
}

void ChangeColor::restingLampLook() {
  paint(SideLamps, purple);
  paint(BackgroundLights, kCyan);
  setShown(sideLights, false);
}

void ChangeColor::ColorChange() {
  for (Object* light : TopLights) setShown(light, false);
  PlayerController::onHit = false;
  OnTimeOnly = false;
}

void ChangeColor::changethebool() { PlayerController::onHit = false; }

}  // namespace kelvora
