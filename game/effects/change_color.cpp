/*
 * Drives a level's colours and strike lights from the active scene's name and from flags shared
 * with the player and tile code. onFirstFrame sets the starting look, and onFrame reacts to colour
 * changes and to PlayerController::onHit. A strike's look lasts while onHit is true, and delayed
 * calls started here clear that flag. Writes pass through the limiter, which onLateFrame flushes
 * at the end.
 */
#include "game/effects/change_color.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/material.h"
#include "game/player/player_controller.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"

namespace kelvora {

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kSoftFlash = 0.5f;  // how far a softened flash goes from its resting colour

Color mix(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}
}  // namespace

Color ChangeColor::flash(Color strike, Color rest) const {
  // With limiting on, a yellow strike over resting green gives red 0 + (1 - 0) * 0.5 = 0.5,
  // halfway between the two.
  return lights_.limiting() ? mix(rest, strike, kSoftFlash) : strike;
}

// The limiter is given real time, not game time.
void ChangeColor::onLateFrame() { lights_.flush(engine().time().realTime()); }

void ChangeColor::bindOperations(Bindings<ChangeColor>& b) { b.op("changethebool", &ChangeColor::changethebool); }

void ChangeColor::onFirstFrame() {
  if (const PrefsStore* prefs = engine().service<PrefsStore>())
    setReduceFlashing(prefs->getInt(keys::ReduceFlashing) == 1);
  forexplosion = lvl7color;
  const std::string& scene = engine().scenes().activeName();
  if (scene == "Level 1") {
    for (Object* light : TopLights) show(light, false);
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
  show(part, hit);
  const std::string& scene = engine().scenes().activeName();
  if (scene == "Level 1") {
    // Each flag is cleared once its colours are painted, so a change is applied once per raise. If
    // both flags are up in one frame, the second block runs later and color_1 is what remains.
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
      // onHit stays true over several frames, so OnTimeOnly limits the random pick to one top
      // light per strike. ColorChange resets it.
      if (!OnTimeOnly) {
        OnTimeOnly = true;
        // The upper bound of range is exclusive, so the index stays inside the list. The empty
        // check above is needed because an empty list has no valid index.
        if (!TopLights.empty())
          show(TopLights[static_cast<size_t>(engine().random().range(0, static_cast<int>(TopLights.size())))], true);
      }
      paint(Level_1SideBar, flash(kYellow, kGreen));
      startSequence(ColorChange(), "ColorChange");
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
    // The three draws happen on every frame, struck or not and limited or not, so the limiter
    // setting does not shift the random sequence. While limited, a drawn red of 0.9 is shown as
    // 0.7, halfway to grey.
    const float red = r.value(), green = r.value(), blue = r.value();
    borderlinelvl4 = {red, green, blue, 1};
    paint(Borderlvl4, flash(borderlinelvl4, kGrey));
    if (PlayerController::onHit) {
      show(lvl4_left, true);
      strikeLampLook(0.3);
    } else {
      show(lvl4_left, false);
      restingLampLook();
    }
  }
  if (scene == "Level 7") paint(cubeMaterial, lvl7color);
}

void ChangeColor::strikeLampLook(double delay) {
  paint(SideLamps, flash(kWhite, purple));
  paint(BackgroundLights, flash(kYellow, kCyan));
  show(sideLights, true);
  // The name must match the one registered in bindOperations. The delayed call clears onHit, after
  // which onFrame goes back to the resting look.
  callLater("changethebool", delay);
}

void ChangeColor::restingLampLook() {
  paint(SideLamps, purple);
  paint(BackgroundLights, kCyan);
  show(sideLights, false);
}

Sequence ChangeColor::ColorChange() {
  co_await waitSeconds(0.2);
  for (Object* light : TopLights) show(light, false);
  // Clearing onHit ends the strike, and clearing OnTimeOnly lets the next one pick a light again.
  PlayerController::onHit = false;
  OnTimeOnly = false;
}

void ChangeColor::changethebool() { PlayerController::onHit = false; }

}  // namespace kelvora
