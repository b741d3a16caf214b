#pragma once
// GameRuntime: everything a running game is made of, in the order it must be built and torn
// down: the audio and music services first (the engine's objects hold their sources), then
// the engine, then the render services that read the engine, then the input systems that run
// after the backend's input each frame (they run in their declared order, written down in
// input_state.h, not in the order built here). The app and the tests make one.
#include "app/game_services.h"
#include "engine/core/engine.h"
#include "engine/render/render_services.h"
#include "engine/ui/ui_focus_system.h"
#include "engine/ui/ui_pointer_system.h"
#include "game/player/keyboard_steering.h"
#include "game/player/pad_steering.h"

namespace kelvora::app {

class GameRuntime {
 public:
  explicit GameRuntime(GameServicesOptions options = {});

  GameServices services;
  Engine engine;
  RenderServices render;
  UiPointerSystem uiPointer;  // takes the pointer before the game sees it
  UiFocusSystem uiFocus;      // the menus by keys and pad; presses through the pointer's queue
  KeyboardSteering keyboard;  // after the UI: keys steer the runner while no menu takes them
  PadSteering pad;            // after the keyboard: the stick and d-pad steer, A taps
};

}  // namespace kelvora::app
