/*
 * Constructs the game's parts, then connects them to the engine in a fixed sequence that ends with
 * the game's own setup and the keyboard system.
 */
#include "content/game_runtime.h"

#include "content/game_setup.h"
#include "content/scenes/level_look.h"
#include "engine/physics/physics_world.h"

namespace kelvora::content {

GameRuntime::GameRuntime(GameServicesOptions options)
    : services(std::move(options)), render(engine), uiPointer(engine) {
  services.install(engine);
  PhysicsWorld::install(engine);
  addLevelMaterials(render.materials);
  installGame(engine);
  engine.addSystem(&keyboard);
}

}  // namespace kelvora::content
