// The loading screen: the logo over a small runner silhouette, the rounded progress bar with
// the percentage under it, and a rotating tip. Splash counts and switches to the next scene;
// Events sits here as in every scene of the game (it keeps the banner away until the menu).
#include "content/scenes/ads_objects.h"
#include "content/scenes/audio_objects.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/scenes.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/events.h"
#include "game/menus/splash.h"
#include "game/menus/tip_line.h"

namespace kelvora::content {

void buildLoadingScene(Engine& engine) {
  engine.createObject("Main Camera").add<Camera>();
  addAudioManager(engine);
  addAdsObjects(engine);
  // After the ad objects: its first frame then finds the banner view to hide.
  engine.createObject("Events").add<Events>();

  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  uiImage(engine, &canvas, "Backdrop", {0.5f, 0.5f}, {0, 0}, {720, 1280}, palette::kBackground);
  icon(engine, &canvas, "Runner", {0, 0}, {360, 836}, 128, "silhouette", {0.36f, 0.2f, 0.72f, 1});
  uiText(engine, &canvas, "Glow", {0, 0}, {364, 716}, {680, 110}, "KELVORA", 96, palette::kMagenta);
  uiText(engine, &canvas, "Title", {0, 0}, {360, 720}, {680, 110}, "KELVORA", 96, palette::kCyan);
  uiText(engine, &canvas, "Tagline", {0, 0}, {360, 630}, {680, 50}, "Run to the Beat", type::kBody, palette::kMagenta);
  uiImage(engine, &canvas, "BarBack", {0, 0}, {360, 420}, {520, 40}, palette::kTrack, "rounded");
  Image& bar = uiImage(engine, &canvas, "LoadBar", {0, 0}, {360, 420}, {508, 28}, palette::kCyan, "rounded");
  bar.fillMethod = FillMethod::Horizontal;
  Text& percent = uiText(engine, &canvas, "Percent", {0, 0}, {360, 360}, {300, 50}, "0%", type::kBody, palette::kWhite);

  Text& tip = uiText(engine, &canvas, "Tip", {0, 0}, {360, 220}, {640, 70}, "", type::kSmall, palette::kWhite);
  auto& fade = tip.object().add<TweenAnimation>();
  fade.preset = TweenAnimation::Preset::Fade;
  fade.duration = 0.4;
  fade.useRealTime = true;
  fade.playOnEnable = false;
  auto& tips = engine.createObject("Tips").add<TipLine>();
  tips.text = &tip;
  tips.tips = {"Tip: drag your finger to steer the runner.",
               "Tip: hit marker after marker to build a combo.",
               "Tip: every broken cube is worth 5 points.",
               "Tip: fell? A video gets you back on the track.",
               "Tip: Popular songs are bought with diamonds."};

  auto& splash = engine.createObject("Splash").add<Splash>();
  splash.LoadBar = &bar;
  splash.timerText = &percent;
}

}  // namespace kelvora::content
