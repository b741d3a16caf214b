/*
 * Builds a level's pause: a button on the in-run interface, a panel with resume, retry, home and
 * the switches, and a countdown shown over the run. PauseMenu sits on a root that stays active and
 * gets pointers to these parts, so it can switch the panel and the countdown on and off while it
 * keeps running itself. Both start hidden.
 */
#include "content/scenes/pause_panel.h"

#include "content/scenes/menu_widgets.h"
#include "content/scenes/settings_panel.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_manager.h"
#include "game/menus/events.h"
#include "game/menus/pause_menu.h"

namespace kelvora::content {

namespace {

constexpr glm::vec2 kCardCentre{360, 680};
constexpr glm::vec2 kCardSize{600, 860};  // y 250..1110

Button& labelled(Engine& e, Object& card, const char* name, glm::vec2 offset, glm::vec2 size, const char* label,
                 const char* sprite, Color fill, Color ink) {
  Button& b = textButton(e, &card, name, {0.5f, 1.0f}, offset, size, label, fill, ink);
  // The label moves 22 to the right to make room for the icon, which covers x 20..60 from the
  // button's left edge. This relies on textButton naming its text child "Label".
  b.object().find("Label")->get<UiRect>()->offset.x = 22;
  b.object().find("Label")->get<Text>()->bold = true;
  icon(e, &b.object(), "Icon", {0, 0.5f}, {40, 0}, 40, sprite, ink);
  return b;
}

}  // namespace

void buildPause(Engine& e, Object& canvas, Object& hud, Events& events) {
  Object& root = uiFill(e, &canvas, "PauseMenu");
  auto& pause = root.add<PauseMenu>();

  // The y centre is 1280 - 96 - 48 = 1136 for a touch size of 96, which leaves 96 free above the
  // button.
  Button& open = iconButton(e, &hud, "Pause", {0, 0}, {720 - kSideMargin - kTouch / 2, 1280 - 96 - kTouch / 2}, {kTouch, kTouch},
                            "pause", palette::kTrack, palette::kWhite);
  clicks(open, events).addAction(pause, "OpenPause");
  pause.pauseButton = &open;
  // The run is played with the steering keys and the pad; Escape and Start reach the button.
  hud.add<FocusLayer>().takesFocus = false;

  Object& panel = scrim(e, &root, "PausePanel");
  Object& card = panelCard(e, &panel, "Card", kCardCentre, kCardSize, "Paused");
  Button& resume =
      labelled(e, card, "Resume", {0, -170}, {440, 104}, "Resume", "play", palette::kCyan, palette::kPanel);
  // Resume goes through the count of PauseMenu, while Retry and Home call ResumeGame directly
  // because they leave the run.
  clicks(resume, events).addAction(pause, "ResumeCount");
  auto& keys = panel.add<FocusLayer>();
  // Focus starts on Resume, and the back key leads to it as well, so backing out also goes through
  // the count.
  keys.initial = keys.back = &resume.object();
  Button& retry = labelled(e, card, "Retry", {-118, -300}, {224, kTouch}, "Retry", "retry", palette::kYellow,
                           palette::kPanel);
  // ResumeGame is added ahead of RETRY so that the pause is lifted before the level is loaded
  // again. Home keeps the same order.
  clicks(retry, events).addAction(events, "ResumeGame");
  retry.addAction(events, "RETRY");
  Button& home = labelled(e, card, "Home", {118, -300}, {224, kTouch}, "Home", "house", palette::kMuted,
                          palette::kWhite);
  clicks(home, events).addAction(events, "ResumeGame");
  home.addAction(events, "LoadMainMenu");
  home.addListener([] {
    if (AudioManager::instance) AudioManager::instance->LevelSOngStop();
  });
  buildSwitchRows(e, card, events, 430, true);
  pause.panel = &panel;
  panel.setActive(false);

  // The countdown is a sibling of the panel, not a child, so it can show once the panel is hidden.
  Object& countdown = uiFill(e, &root, "Countdown");
  uiImage(e, &countdown, "Disc", {0, 0}, {360, 700}, {240, 240}, {0, 0, 0, 0.55f}, "circle");
  pause.countText = &uiText(e, &countdown, "Count", {0, 0}, {360, 700}, {200, 180}, "3", 144, palette::kWhite);
  pause.countdown = &countdown;
  countdown.setActive(false);
}

}  // namespace kelvora::content
