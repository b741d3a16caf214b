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
#include "game/effects/count_up.h"
#include "game/menus/common.h"
#include "game/menus/events.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"

namespace kelvora::content {

namespace {

// The card, in reference pixels (y up): x 40..680, y 124..916, above the banner's 112 px and
// below the dancing runner. From its top down: the header band, 24, the stars, 40, three rows
// 24 apart, 40, the buttons, 40, the two next-song cards 24 apart, 24.
constexpr float kCardLeft = 40, kCardRight = 680, kCardTop = 916, kCardBottom = 124;
constexpr float kHeader = 96;
constexpr float kTitleY = kCardTop - kHeader / 2 + 4;
constexpr float kRibbonY = kCardTop - kHeader;  // badges hang on the band's lower edge
constexpr float kStarsY = kCardTop - kHeader - 24 - 52;  // 104 high
constexpr float kFirstRowY = kStarsY - 52 - 40 - 16;     // 32 high, 56 apart
constexpr float kRowPitch = 56;
constexpr float kButtonsY = kFirstRowY - 2 * kRowPitch - 16 - 40 - 48;  // 96 high
constexpr float kColumns[2][2] = {{64, 344}, {376, 656}};               // label left, value right
constexpr glm::vec2 kButtonSize{264, kTouch};
constexpr float kLeftButtonX = 212, kRightButtonX = 508;
constexpr Color kEmptyStar = hexColor(0x3A3570);

// A star at `x` on the stars row; a filled one pops in with a burst of its ring each time it
// is switched on.
Object& star(Engine& e, Object& parent, const std::string& name, float x, float size, Color color, bool pops) {
  Object& s = uiIcon(e, &parent, name, {0, 0}, {x, kStarsY}, size, "star", color).object();
  if (pops) {
    auto& a = s.add<Animator>();
    a.setController(AnimatorController::single("Pop", feedback_poses::popIn));
    a.restartOnEnable = true;
    Image& ring = uiIcon(e, &s, "Burst", {0.5f, 0.5f}, {0, 0}, size * 1.5f, "ring", palette::yellow);
    ring.object().add<TweenAnimation>().setPreset(TweenAnimation::Preset::Burst);
  }
  return s;
}

// A full-screen layer of the result screens that appears as a panel does (0.25 s, scaling up
// from 0.9 with a fade, on real time); the layers shown together move as one.
Object& layer(Engine& e, Object& canvas, std::string name) {
  Object& o = uiFill(e, &canvas, std::move(name));
  o.add<TweenAnimation>().setPreset(TweenAnimation::Preset::PanelIn).useRealTime = true;
  return o;
}

// A badge: a rounded pill with one bold word, e.g. "Perfect Combo!".
Object& badge(Engine& e, Object& parent, std::string name, glm::vec2 centre, float width, std::string word, Color fill) {
  Image& pill = uiImage(e, &parent, std::move(name), {0, 0}, centre, {width, 36}, fill, "rounded");
  pill.cornerRadius = 18;
  Text& t = uiText(e, &pill.object(), "Text", {0.5f, 0.5f}, {0, 0}, {width - 16, 36}, std::move(word), type::kSmall,
                   labelColorOn(fill));
  t.bold = true;
  t.singleLine = true;
  return pill.object();
}

// A bold button with an icon at the left of its label.
Button& withIcon(Engine& e, Object& parent, std::string name, float x, float y, std::string label, std::string sprite,
                 Color fill) {
  Button& b = uiButton(e, &parent, std::move(name), {0, 0}, {x, y}, kButtonSize, std::move(label), fill);
  b.object().find("Label")->get<UiRect>()->offset.x = 22;
  uiIcon(e, &b.object(), "Icon", {0, 0.5f}, {44, 0}, 40, std::move(sprite), labelColorOn(fill));
  return b;
}

// The card shared by both screens: scrim, card with its header band, empty star slots and
// the six rows.
void commonPanel(Engine& e, Object& canvas, TileManager& tm) {
  Object& shade = layer(e, canvas, "CommonPanel");
  tm.Common_Panel = &shade;
  // Wider than the screen, so the layer's opening scale leaves no edge uncovered.
  Object& scrim = uiFill(e, &shade, "Scrim");
  scrim.get<UiRect>()->stretch(-80);
  Image& dim = scrim.add<Image>();
  dim.color = palette::scrim;
  dim.blocksPointer = true;

  const glm::vec2 size{kCardRight - kCardLeft, kCardTop - kCardBottom};
  Image& card = uiImage(e, &shade, "Card", {0, 0}, {(kCardLeft + kCardRight) / 2, (kCardTop + kCardBottom) / 2}, size,
                        palette::panel, "rounded");
  card.cornerRadius = kPanelRadius;
  card.blocksPointer = true;
  Image& band = uiImage(e, &card.object(), "Header", {0.5f, 1.0f}, {0, -kHeader / 2}, {size.x, kHeader}, palette::track,
                        "rounded");
  band.cornerRadius = kPanelRadius;
  uiImage(e, &band.object(), "Square", {0.5f, 0.0f}, {0, kPanelRadius / 2}, {size.x, kPanelRadius}, palette::track);

  for (auto [name, x, sz] : {std::tuple{"SlotL", 210.0f, 84.0f}, {"SlotC", 360.0f, 104.0f}, {"SlotR", 510.0f, 84.0f}})
    star(e, shade, name, x, sz, kEmptyStar, false);

  struct Row {
    const char* name;
    const char* label;
    Text* TileManager::*value;
  };
  const Row rows[] = {{"Hits", "Hits", &TileManager::HitCounterText},
                      {"Misses", "Misses", &TileManager::MissedCounterText},
                      {"BestCombo", "Best Combo", &TileManager::MaxComboText},
                      {"Score", "Score", &TileManager::_ScoreAtComplete},
                      {"HighScore", "High Score", &TileManager::HighScoreText},
                      {"Diamonds", "Diamonds", &TileManager::DiamondsRewarded}};
  for (int i = 0; i < 6; ++i) {
    const float left = kColumns[i % 2][0], right = kColumns[i % 2][1];
    const float y = kFirstRowY - kRowPitch * static_cast<float>(i / 2);
    const std::string name = rows[i].name;
    Text& label = uiText(e, &shade, name + "Label", {0, 0}, {left + 90, y}, {180, 32}, rows[i].label, type::kSmall,
                         palette::white);
    label.align = TextAlign::Left;
    label.singleLine = true;
    Text& value = uiText(e, &shade, name + "Value", {0, 0}, {right - 60, y}, {120, 40}, "0", type::kBody, palette::yellow);
    value.align = TextAlign::Right;
    value.bold = true;
    value.singleLine = true;
    tm.*rows[i].value = &value;
  }
  // The diamonds earned count up on screen; the game's own text stays, see-through, under it.
  Text& earned = *tm.DiamondsRewarded;
  Text& shown = uiText(e, &shade, "DiamondsShown", {0, 0}, earned.object().get<UiRect>()->offset, {120, 40}, "0",
                       type::kBody, palette::yellow);
  shown.align = TextAlign::Right;
  shown.bold = true;
  shown.singleLine = true;
  earned.color.a = 0;
  shown.object().add<CountUp>().source = &earned;
  uiIcon(e, &shade, "DiamondIcon", {0, 0}, {kColumns[1][0] + 136, kFirstRowY - 2 * kRowPitch}, 28, "diamond",
         palette::cyan);
  // Over the high score's label when this run beat it.
  tm.newBest = &badge(e, shade, "NewBest", {kColumns[0][0] + 75, kFirstRowY - 2 * kRowPitch}, 150, "New best!",
                      palette::magenta);
}

// Retry and home: the level again, or the main menu with the level song stopped.
Object& afterRow(Engine& e, Object& parent, std::string name, Events& events) {
  Object& row = uiFill(e, &parent, std::move(name));
  row.add<TweenAnimation>().setPreset(TweenAnimation::Preset::Fade).useRealTime = true;
  clicks(withIcon(e, row, "Retry", kLeftButtonX, kButtonsY, "Retry", "retry", palette::cyan), events)
      .addAction(events, "RETRY");
  Button& home = withIcon(e, row, "Home", kRightButtonX, kButtonsY, "Home", "house", palette::kMuted);
  clicks(home, events).addAction(events, "LoadMainMenu");
  home.addListener([] {
    if (AudioManager::instance) AudioManager::instance->LevelSOngStop();
  });
  return row;
}

Text& title(Engine& e, Object& screen, std::string text, Color color) {
  Text& t = uiText(e, &screen, "Title", {0, 0}, {360, kTitleY}, {kCardRight - kCardLeft - 48, 80}, std::move(text), 64,
                   color);
  t.bold = true;
  t.singleLine = true;
  return t;
}

void levelComplete(Engine& e, Object& canvas, TileManager& tm, Events& events) {
  Object& complete = layer(e, canvas, "LevelComplete");
  tm.LevelComplete = &complete;
  title(e, complete, "Level Complete", palette::cyan);
  tm.completeStarL = &star(e, complete, "CompleteStarL", 210, 84, palette::yellow, true);
  tm.completeStarC = &star(e, complete, "CompleteStarC", 360, 104, palette::yellow, true);
  tm.completeStarR = &star(e, complete, "CompleteStarR", 510, 84, palette::yellow, true);
  tm.starLeftANIM = tm.completeStarL->get<Animator>();
  tm.starCenterANIM = tm.completeStarC->get<Animator>();
  tm.starRightANIM = tm.completeStarR->get<Animator>();
  tm.perfectCombo = &badge(e, complete, "PerfectCombo", {360, kRibbonY}, 240, "Perfect Combo!", palette::magenta);
  // The choice fills the foot of the card until it is made; retry, home and the next songs
  // take its place afterwards.
  Button& get2x = uiButton(e, &complete, "Get2x", {0, 0}, {360, kButtonsY}, {440, kTouch}, "2x Diamonds",
                           palette::magenta);
  get2x.object().find("Label")->get<UiRect>()->offset.x = 30;
  uiIcon(e, &get2x.object(), "Icon", {0.5f, 0.5f}, {-150, 0}, 48, "video", labelColorOn(palette::magenta));
  clicks(get2x, events).addAction(tm, "WATCH_DOUBLE");
  Button& nothanks = uiButton(e, &complete, "NoThanks", {0, 0}, {360, kButtonsY - kTouch - 24}, {280, kTouch},
                              "No Thanks", palette::kMuted);
  clicks(nothanks, events).addAction(tm, "SetButtonOnGet2x");
  tm.get2x = &get2x.object();
  tm.nothanks = &nothanks.object();
  tm.retry = &afterRow(e, complete, "AfterRow", events);
  tm.retry->setActive(false);
}

void gameOver(Engine& e, Object& canvas, TileManager& tm, Events& events) {
  Object& over = layer(e, canvas, "GameOverPanel");
  tm.gameOverPanel = &over;
  title(e, over, "Game Over", palette::magenta);
  tm.starLeft = &star(e, over, "StarLeft", 210, 84, palette::yellow, true);
  tm.starCenter = &star(e, over, "StarCenter", 360, 104, palette::yellow, true);
  tm.starRight = &star(e, over, "StarRight", 510, 84, palette::yellow, true);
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
