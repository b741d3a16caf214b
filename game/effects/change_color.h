#pragma once
// ChangeColor: a themed level's colours and beat lights. It recolours shared materials when its
// scene starts, switches "Level 1"'s cube colours at two points of the clock, and flashes
// lights for a fraction of a second after each strike on a cube. Everything goes through
// shared materials, so every object using one changes at once. What it does depends on the
// active scene's name; other scenes get only the copy of the Level 7 colour and the strike
// marker.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Material;

class ChangeColor : public Component {
  KELVORA_COMPONENT(ChangeColor)

 public:
  static inline Color forexplosion{0, 0, 0, 0};  // colour of sliced pieces in "Level 7"

  Color color_1{0, 0, 0, 1}, color_2{0, 0, 0, 1}, color_3{0, 0, 0, 1};
  std::vector<Object*> TopLights;
  bool OnTimeOnly = false;
  std::shared_ptr<Material> HurdleMaterial;
  std::shared_ptr<Material> cubeMaterial;
  std::shared_ptr<Material> slicedCubeColor;
  std::shared_ptr<Material> RotatingMaterial;
  std::shared_ptr<Material> Level_1SideBar;
  std::shared_ptr<Material> SideLamps;
  std::shared_ptr<Material> BackgroundLights;
  Color purple{0, 0, 0, 1};
  Object* sideLights = nullptr;
  std::shared_ptr<Material> Borderlvl4;
  Object* lvl4_left = nullptr;
  Color lvl7color{0, 0, 0, 1};
  Object* part = nullptr;

  // The colour flags are raised by the level controller and read by the slicer too: the slicer
  // reads them first (-2), this consumes them (-1), the controller raises them again (0).
  int runOrder() const override { return -1; }
  void onFirstFrame() override;
  void onFrame() override;
  void changethebool();

  static void bindOperations(Bindings<ChangeColor>& b);

 private:
  void strikeLampLook(double delay);
  void restingLampLook();
  // The end of a strike's look, 0.2 s of game time after each frame of the strike: every such
  // frame starts its own timer, so the ends of one strike can still cut a later one short.
  void ColorChange();

  Color borderlinelvl4{0, 0, 0, 1};
};

}  // namespace kelvora
