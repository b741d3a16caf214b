#include "content/scenes/result_panels.h"

#include <string>
#include <tuple>

#include "content/characters/feedback_poses.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/next_song_panel.h"
#include "content/scenes/ui_build.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_manager.h"
#include "game/menus/common.h"
#include "game/menus/events.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"

namespace kelvora::content {

namespace {

constexpr glm::vec2 kCardCentre{360, 522};
constexpr glm::vec2 kCardSize{640, 788};  // y 128..916
constexpr float kTitleY = 868;
constexpr float kStarsY = 756;
constexpr float kButtonsY = 436;
constexpr Color kEmptyStar{0.27f, 0.25f, 0.45f, 1};

// A star that pops in each time it is switched on.
Object& star(Engine& e, Object& parent, const std::string& name, float x, float size, Color color, bool pops) {
  Object& s = icon(e, &parent, name, {0, 0}, {x, kStarsY}, size, "star", color).object();
  if (pops) {
    auto& a = s.add<Animator>();
    a.setController(AnimatorController::single("Pop", feedback_poses::popIn));
    a.restartOnEnable = true;
  }
  return s;
}

// The card shared by both screens: scrim, empty star slots and the six rows.
void commonPanel(Engine& e, Object& canvas, TileManager& tm) {
  Object& shade = scrim(e, &canvas, "CommonPanel");
  tm.Common_Panel = &shade;
  panelCard(e, &shade, "Card", kCardCentre, kCardSize, "");
  for (auto [name, x, size] : {std::tuple{"SlotL", 210.0f, 84.0f}, {"SlotC", 360.0f, 104.0f}, {"SlotR", 510.0f, 84.0f}})
    star(e, shade, name, x, size, kEmptyStar, false);

  struct Row {
    const char* label;
    Text* TileManager::*value;
  };
  const Row rows[] = {{"Hits", &TileManager::HitCounterText},    {"Misses", &TileManager::MissedCounterText},
                      {"Best Combo", &TileManager::MaxComboText}, {"Score", &TileManager::_ScoreAtComplete},
                      {"High Score", &TileManager::HighScoreText}, {"Diamonds", &TileManager::DiamondsRewarded}};
  for (int i = 0; i < 6; ++i) {
    const float x = i % 2 == 0 ? 64 : 376;  // left edge of the column
    const float y = 636 - 56.0f * static_cast<float>(i / 2);
    const std::string name = std::string(rows[i].label);
    Text& label = uiText(e, &shade, name + "Label", {0, 0}, {x + 90, y}, {180, 40}, rows[i].label, type::kSmall,
                         palette::kWhite);
    label.align = TextAlign::Left;
    Text& value = uiText(e, &shade, name + "Value", {0, 0}, {x + 230, y}, {100, 44}, "0", type::kBody,
                         palette::kYellow);
    value.align = TextAlign::Right;
    tm.*rows[i].value = &value;
  }
}

Button& withIcon(Engine& e, Object& parent, std::string name, float x, std::string label, std::string sprite,
                 Color fill, Color ink) {
  Button& b = textButton(e, &parent, std::move(name), {0, 0}, {x, kButtonsY}, {264, kTouch}, std::move(label), fill, ink);
  Object* text = b.object().find("Label");
  text->get<UiRect>()->offset.x = 24;
  icon(e, &b.object(), "Icon", {0, 0.5f}, {44, 0}, 44, std::move(sprite), ink);
  return b;
}

// Retry and home: the level again, or the main menu with the level song stopped.
Object& afterRow(Engine& e, Object& parent, std::string name, Events& events) {
  Object& row = uiFill(e, &parent, std::move(name));
  clicks(withIcon(e, row, "Retry", 212, "Retry", "retry", palette::kCyan, palette::kPanel), events)
      .addAction(events, "RETRY");
  Button& home = withIcon(e, row, "Home", 508, "Home", "house", palette::kMuted, palette::kWhite);
  clicks(home, events).addAction(events, "LoadMainMenu");
  home.addListener([] {
    if (AudioManager::instance) AudioManager::instance->LevelSOngStop();
  });
  return row;
}

void levelComplete(Engine& e, Object& canvas, TileManager& tm, Events& events) {
  Object& complete = uiFill(e, &canvas, "LevelComplete");
  tm.LevelComplete = &complete;
  uiText(e, &complete, "Title", {0, 0}, {360, kTitleY}, {600, 80}, "Level Complete", type::kTitle, palette::kCyan);
  tm.completeStarL = &star(e, complete, "CompleteStarL", 210, 84, palette::kYellow, true);
  tm.completeStarC = &star(e, complete, "CompleteStarC", 360, 104, palette::kYellow, true);
  tm.completeStarR = &star(e, complete, "CompleteStarR", 510, 84, palette::kYellow, true);
  tm.starLeftANIM = tm.completeStarL->get<Animator>();
  tm.starCenterANIM = tm.completeStarC->get<Animator>();
  tm.starRightANIM = tm.completeStarR->get<Animator>();
  tm.perfectCombo = &uiText(e, &complete, "PerfectCombo", {0, 0}, {360, 682}, {600, 32}, "Perfect Combo!",
                            type::kSmall, palette::kMagenta).object();
  Button& get2x = withIcon(e, complete, "Get2x", 212, "2x Diamonds", "video", palette::kMagenta, palette::kWhite);
  clicks(get2x, events).addAction(tm, "WATCH_DOUBLE");
  Button& nothanks = textButton(e, &complete, "NoThanks", {0, 0}, {508, kButtonsY}, {264, kTouch}, "No Thanks",
                                palette::kMuted, palette::kWhite);
  clicks(nothanks, events).addAction(tm, "SetButtonOnGet2x");
  tm.get2x = &get2x.object();
  tm.nothanks = &nothanks.object();
  tm.retry = &afterRow(e, complete, "AfterRow", events);
  tm.retry->setActive(false);
}

void gameOver(Engine& e, Object& canvas, TileManager& tm, Events& events) {
  Object& over = uiFill(e, &canvas, "GameOverPanel");
  tm.gameOverPanel = &over;
  uiText(e, &over, "Title", {0, 0}, {360, kTitleY}, {600, 80}, "Game Over", type::kTitle, palette::kMagenta);
  tm.starLeft = &star(e, over, "StarLeft", 210, 84, palette::kYellow, true);
  tm.starCenter = &star(e, over, "StarCenter", 360, 104, palette::kYellow, true);
  tm.starRight = &star(e, over, "StarRight", 510, 84, palette::kYellow, true);
  afterRow(e, over, "AfterRow", events);
}

}  // namespace

void buildResultScreens(Engine& e, Object& canvas, TileManager& tm, Events& events) {
  commonPanel(e, canvas, tm);
  levelComplete(e, canvas, tm, events);
  gameOver(e, canvas, tm, events);

  const int song = e.service<PrefsStore>() ? e.service<PrefsStore>()->getInt(keys::LEVEL_NUMBER) : 0;
  Common* common = nullptr;
  tm.next = &buildNextSongPanel(e, canvas, events, song, &common);

  Object* pill = nullptr;
  events.TotalDiamonds = &diamondPill(e, &canvas, "DiamondPanel", {0, 0}, {720 - kSideMargin - 104, 1140}, &pill);
  tm.DiamondPanel = pill;

  Object& shelf = uiFill(e, &canvas, "Toasts");
  tm.nonet = &toast(e, &shelf, "NoNet", "No internet connection", palette::kMagenta);
  tm.noads = &toast(e, &shelf, "NoAds", "No ad available", palette::kMagenta);
  Object& notEnough = toast(e, &shelf, "NotEnoughDiamonds", "Not enough diamonds", palette::kOrange, palette::kPanel);
  tm.showingAd = &uiFill(e, &shelf, "ShowingAd");
  Object& message = uiImage(e, tm.showingAd, "Message", {0, 0}, {360, 1000}, {600, 88}, palette::kPanel, "rounded")
                        .object();
  uiText(e, &message, "Text", {0.5f, 0.5f}, {0, 0}, {560, 80}, "Loading ad...", type::kBody, palette::kWhite);
  auto& slide = message.add<TweenAnimation>();
  slide.preset = TweenAnimation::Preset::SlideIn;
  slide.slideOffset = {0, -120, 0};
  slide.useRealTime = true;
  slide.playOnEnable = false;
  events.nonet = tm.nonet;
  events.noads = tm.noads;
  events.showingAd = tm.showingAd;
  common->Not_Enough_Diamonds = &notEnough;
  common->nonet = tm.nonet;

  for (Object* o : {tm.Common_Panel, tm.LevelComplete, tm.gameOverPanel, tm.DiamondPanel, tm.showingAd})
    o->setActive(false);
}

}  // namespace kelvora::content
