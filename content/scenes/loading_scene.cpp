#include "content/scenes/scenes.h"
#include "content/scenes/ads_objects.h"
#include "content/scenes/audio_objects.h"
#include "engine/core/engine.h"

namespace kelvora::content {

void buildLoadingScene(Engine& engine) {
  engine.createObject("Main Camera").setLocalPosition({0, 1, -10});
  engine.createObject("Canvas");
  addAudioManager(engine);
  addAdsObjects(engine);
}

}  // namespace kelvora::content
