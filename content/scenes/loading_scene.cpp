// The loading screen: the logo over a small runner silhouette, the rounded progress bar with
// the percentage under it, and a rotating tip. Splash counts and switches to the next scene;
// Events sits here as in every scene of the game (it keeps the banner away until the menu).
#include <string>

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

  // The runner dashing: the silhouette with speed lines trailing to its left.
  icon(engine, &canvas, "Runner", {0, 0}, {372, 846}, 112, "silhouette", palette::kPurple);
  const float lines[][2] = {{-26, 56}, {-2, 84}, {22, 40}};  // height offset, length
  for (int k = 0; k < 3; ++k) {
    Image& line = uiImage(engine, &canvas, "Speed" + std::to_string(k), {0, 0},
                          {300 - lines[k][1] / 2, 846 + lines[k][0]}, {lines[k][1], 8}, hexColor(0x2FE6FF, 0.7f),
                          "rounded");
    line.cornerRadius = 4;
  }
  // The name: cyan letters over a soft magenta glow.
  glowingName(engine, uiNode(engine, &canvas, "Logo", {0, 0}, {360, 720}, {680, 130}), "KELVORA", 96, {680, 130});
  uiText(engine, &canvas, "Tagline", {0, 0}, {360, 630}, {680, 50}, "Run to the Beat", type::kBody, palette::kMagenta);

  // The progress bar: a rounded track and a rounded fill inset 6 px, lit from the left.
  Image& back = uiImage(engine, &canvas, "BarBack", {0, 0}, {360, 420}, {520, 40}, palette::kTrack, "rounded");
  back.cornerRadius = 20;
  Image& bar = uiImage(engine, &canvas, "LoadBar", {0, 0}, {360, 420}, {508, 28}, palette::kCyan, "rounded");
  bar.cornerRadius = 14;
  bar.fillMethod = FillMethod::Horizontal;
  bar.setFillAmount(0);
  Text& percent = uiText(engine, &canvas, "Percent", {0, 0}, {360, 360}, {300, 50}, "0%", type::kBody, palette::kWhite);
  percent.bold = true;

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
