#include "app/game_runtime.h"

#include "app/game_setup.h"
#include "content/scenes/level_look.h"
#include "engine/physics/physics_world.h"

namespace kelvora::app {

GameRuntime::GameRuntime(GameServicesOptions options)
    : services(std::move(options)), render(engine), uiPointer(engine) {
  services.install(engine);
  PhysicsWorld::install(engine);
  content::addLevelMaterials(render.materials);
  installGame(engine);
  engine.addSystem(&keyboard);
}

}  // namespace kelvora::app
