#include "content/scenes/scenes.h"
#include "content/scenes/audio_objects.h"
#include "engine/core/engine.h"

namespace kelvora::content {

void buildMainMenuScene(Engine& engine) {
  engine.createObject("Main Camera").setLocalPosition({0, 1, -10});
  engine.createObject("Canvas");
  addAudioManager(engine);
}

}  // namespace kelvora::content
