/*
 * Wires a running game together in the constructor: services and physics go into the engine,
 * materials and world bend into the renderer, then the game's setup and the keyboard and pad
 * steering are added.
 */
#include "app/game_runtime.h"

#include "app/game_setup.h"
#include "content/scenes/level_look.h"
#include "content/scenes/world_bend.h"
#include "engine/physics/physics_world.h"

namespace kelvora::app {

GameRuntime::GameRuntime(GameServicesOptions options)
    : services(std::move(options)), render(engine), uiPointer(engine), uiFocus(engine, uiPointer) {
  services.install(engine);
  PhysicsWorld::install(engine);
  content::addLevelMaterials(render.materials);
  render.world.bend = content::kWorldBend;
  render.world.bendPoint = content::bendPoint;
  installGame(engine);
  engine.addSystem(&keyboard);
  engine.addSystem(&pad);
}

}  // namespace kelvora::app
