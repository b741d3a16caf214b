#pragma once
// ChangeColor: a themed level's colours and beat lights. It recolours shared materials when its
// scene starts, switches "Level 1"'s cube colours at two points of the clock, and flashes
// lights for a fraction of a second after each strike on a cube. Everything goes through
// shared materials, so every object using one changes at once. What it does depends on the
// active scene's name; other scenes get only the copy of the Level 7 colour and the strike
// marker.
//
// Every colour and light it sets goes through a LightLimiter. With "reduce flashing" off (the
// default) that passes each write straight on, so the theme is exactly as above. On (the
// stored ReduceFlashing, read on the first frame, or setReduceFlashing), the theme's materials
// and lights change on at most three frames a second, and its flashes are softened: a strike's
// lamp and side-bar colours lie halfway between the resting colour and the flash, and the
// "Level 4" border's random colours halfway towards grey. What it decides (strikes, timings,
// random draws) is the same either way.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "game/effects/light_limiter.h"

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
  // Lands the frame's changes that the limiter let through (after the timed sequences' writes).
  void onLateFrame() override;
  void changethebool();

  void setReduceFlashing(bool on) { lights_.setLimiting(on); }
  bool reduceFlashing() const { return lights_.limiting(); }

  static void bindOperations(Bindings<ChangeColor>& b);

 private:
  void strikeLampLook(double delay);
  void restingLampLook();
  Sequence ColorChange();
  void paint(const std::shared_ptr<Material>& m, Color c) { lights_.paint(m.get(), c); }
  void glow(const std::shared_ptr<Material>& m, Color c) { lights_.glow(m.get(), c); }
  void show(Object* o, bool shown) { lights_.show(o, shown); }
  // `strike` as it flashes: softened towards `rest` while flashing is reduced.
  Color flash(Color strike, Color rest) const;

  Color borderlinelvl4{0, 0, 0, 1};
  LightLimiter lights_;
};

}  // namespace kelvora
