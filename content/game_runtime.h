#pragma once
// GameRuntime: everything a running game is made of, in the order it must be built and torn
// down: the audio and music services first (the engine's objects hold their sources), then
// the engine, then the render services that read the engine. The app and the tests make one.
#include "content/game_services.h"
#include "engine/core/engine.h"
#include "engine/render/render_services.h"

namespace kelvora::content {

class GameRuntime {
 public:
  explicit GameRuntime(GameServicesOptions options = {});

  GameServices services;
  Engine engine;
  RenderServices render;
};

}  // namespace kelvora::content
