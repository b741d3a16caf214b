#include "content/scenes/scenes.h"
#include "engine/core/engine.h"

namespace kelvora::content {

void buildLevelScene(Engine& engine) {
  engine.createObject("Main Camera").setLocalPosition({0, 6, -8});
  engine.createObject("Player");
  engine.createObject("Canvas");
}

}  // namespace kelvora::content
