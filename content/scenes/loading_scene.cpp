#include "content/scenes/ads_objects.h"
#include "content/scenes/audio_objects.h"
#include "content/scenes/scenes.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/splash.h"

namespace kelvora::content {

void buildLoadingScene(Engine& engine) {
  engine.createObject("Main Camera").add<Camera>();
  addAudioManager(engine);
  addAdsObjects(engine);

  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  uiImage(engine, &canvas, "Backdrop", {0.5f, 0.5f}, {0, 0}, {720, 1280}, {0.03f, 0.02f, 0.09f, 1});
  uiText(engine, &canvas, "Title", {0.5f, 0.5f}, {0, 180}, {680, 130}, "KELVORA", 104, {0.2f, 0.9f, 1.0f, 1});
  uiText(engine, &canvas, "Tagline", {0.5f, 0.5f}, {0, 80}, {680, 60}, "run to the beat", 40, {1.0f, 0.3f, 0.75f, 1});
  uiImage(engine, &canvas, "BarBack", {0.5f, 0.5f}, {0, -200}, {520, 36}, {0.1f, 0.08f, 0.22f, 1}, "rounded");
  Image& bar = uiImage(engine, &canvas, "LoadBar", {0.5f, 0.5f}, {0, -200}, {512, 28}, {0.2f, 0.9f, 1.0f, 1}, "rounded");
  bar.fillMethod = FillMethod::Horizontal;
  Text& percent = uiText(engine, &canvas, "Percent", {0.5f, 0.5f}, {0, -260}, {300, 60}, "0%", 40);

  auto& splash = engine.createObject("Splash").add<Splash>();
  splash.LoadBar = &bar;
  splash.timerText = &percent;
}

}  // namespace kelvora::content
