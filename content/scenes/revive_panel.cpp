#include "content/scenes/revive_panel.h"

#include "content/scenes/menu_widgets.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/player/player_controller.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"

namespace kelvora::content {

namespace {

// Pixels down from the panel's top edge (its header band is kPanelHeader): 40 between groups,
// 24 between the two buttons.
constexpr float kRingSize = 220, kRingTop = kPanelHeader + 40;
constexpr glm::vec2 kWatchSize{440, 104};
constexpr float kWatchTop = kRingTop + kRingSize + 40;
constexpr glm::vec2 kRefuseSize{280, 96};
constexpr float kRefuseTop = kWatchTop + kWatchSize.y + 24;
constexpr glm::vec2 kPanelSize{600, kRefuseTop + kRefuseSize.y + 40};

glm::vec2 below(float top, float height) { return {0, -(top + height / 2)}; }

}  // namespace

void buildRevivePanel(Engine& e, Object& canvas, TileManager& tm, Events& events, PlayerController& pc) {
  UiPanel ui = uiPanel(e, &canvas, "RevivePanel", kPanelSize, "Revive?");
  tm.RevivePanel = &ui.root;
  auto& revive = ui.root.add<Revive>();
  Object& p = ui.panel;

  // The countdown: the number in a ring that empties clockwise from the top.
  Image& track = uiImage(e, &p, "Ring", {0.5f, 1.0f}, below(kRingTop, kRingSize), glm::vec2(kRingSize),
                         palette::track, "ring");
  Image& bar = uiImage(e, &track.object(), "Countdown", {0.5f, 0.5f}, {0, 0}, glm::vec2(kRingSize), palette::yellow,
                       "ring");
  bar.fillMethod = FillMethod::Radial;
  bar.fillOrigin = 2;
  revive.WaitTimeFG = &bar;
  Text& timer = uiText(e, &track.object(), "Timer", {0.5f, 0.5f}, {0, 0}, {160, 110}, "10", 88, palette::white);
  timer.bold = true;
  timer.singleLine = true;
  revive.TimerText = &timer;

  Button& watch = uiButton(e, &p, "WatchVideo", {0.5f, 1.0f}, below(kWatchTop, kWatchSize.y), kWatchSize, "Watch video",
                           palette::magenta);
  watch.object().find("Label")->get<UiRect>()->offset.x = 30;
  uiIcon(e, &watch.object(), "Icon", {0.5f, 0.5f}, {-140, 0}, 48, "video", labelColorOn(palette::magenta));
  clicks(watch, events).addAction(revive, "VIDEO_REVIVE");
  auto& pulse = watch.object().add<TweenAnimation>();
  pulse.preset = TweenAnimation::Preset::Pulse;
  pulse.loop = true;
  pulse.useRealTime = true;
  revive.revivebtn = &watch.object();

  Button& refuse = uiButton(e, &p, "NoThanks", {0.5f, 1.0f}, below(kRefuseTop, kRefuseSize.y), kRefuseSize,
                            "No thanks", palette::kMuted);
  // Refusing ends the offer (the game runs again), then the runner's refusal shows the
  // interstitial 0.3 s later; the game-over diamonds are paid once, by the first game over.
  clicks(refuse, events).addAction(revive, "EndHere");
  refuse.addAction(pc, "OnNothanksButton");
  // Offered a moment after the video: SetNothanks scales it to 0 and restarts this, and a
  // button scaled to 0 shows no label and takes no press.
  auto& popIn = refuse.object().add<TweenAnimation>();
  popIn.preset = TweenAnimation::Preset::PopIn;
  popIn.delay = 1.5;
  popIn.useRealTime = true;
  popIn.playOnEnable = false;
  revive.noThanks = &refuse.object();
  ui.root.setActive(false);
}

}  // namespace kelvora::content
