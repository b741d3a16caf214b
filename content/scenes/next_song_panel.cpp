/*
 * Builds the next-song panel of the result screens: a card for each song in the music library, two
 * fixed slots, and the Common object that keeps pointers to them and handles part of their clicks.
 * The song just played decides where a card sits and which slot number its play face sends, so
 * both are settled while building. Buttons reach Events and Common through method names given as
 * strings, so the odd spellings have to match the handlers. Cells, slots and panel are all
 * switched off when the build ends.
 */
#include "content/scenes/next_song_panel.h"

#include <string>

#include "content/music/game_music.h"
#include "content/scenes/main_menu_ui.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/common.h"
#include "game/menus/events.h"
#include "game/menus/level_numbering.h"

namespace kelvora::content {

namespace {

constexpr glm::vec2 kCardSize{600, 80};
// The centres differ by 292 - 188 = 104, the card height of 80 plus the gap of 24, so a change to
// kCardSize.y has to move one of them too.
constexpr float kFirstCardY = 292;  // centres, y up, 24 apart at the foot of the result card;
constexpr float kSecondCardY = 188;  // the nearer song on top
constexpr float kNumberX = 36;
constexpr float kTextX = 72;  // left edge of title and tag
// The text ends at 72 + 270 = 342, which is 16 short of the preview face (390 - 32 = 358). A wider
// column would run under that face.
constexpr float kTextWidth = 270;
constexpr float kPreviewX = 390;
constexpr float kHeartX = 470;
constexpr float kStartX = 546;
constexpr glm::vec2 kFaceSize{64, 64};  // faces inside the card; their touch areas are 96 high
constexpr glm::vec2 kStartSize{100, 64};

// A heart: a 96x96 touch area around the heart icon.
Button& heartButton(Engine& e, Object& parent, const char* name, float x, const char* sprite, Color color) {
  Object& o = uiNode(e, &parent, name, {0, 0.5f}, {x, 0}, {kTouch, kTouch});
  icon(e, &o, "Icon", {0.5f, 0.5f}, {0, 0}, 44, sprite, color);
  return o.add<Button>();
}

// One song cell; `slot` is its place in the panel (0 nearer, 1 further) after the song just
// played, and so the level scene its play face opens.
Object& songCell(Engine& e, Object& panel, const SongInfo& info, int slot, Events& events, Common& common) {
  // The cell takes its index from the song itself. It names the object and goes to the click
  // handlers counted from 0, while the number on the card is j + 1.
  const int j = info.index;
  Object& card = uiImage(e, &panel, "Cell" + std::to_string(j), {0, 0}, {360, slot == 0 ? kFirstCardY : kSecondCardY},
                         kCardSize, palette::kTrack, "rounded")
                     .object();
  // The card carries the tag as stored. The text from shownTag is for display only, so compare
  // against info.tag, as the price check below does.
  card.setTag(info.tag);

  // Children are found by position, and the trailing numbers 0 to 6 record it. A new child belongs
  // after the stop face, since one added earlier would shift the rest.
  Object& about = uiFill(e, &card, "Info");  // 0
  uiText(e, &about, "Number", {0, 0.5f}, {kNumberX, 0}, {56, 56}, std::to_string(j + 1), type::kBody, palette::kCyan)
      .bold = true;
  // The offset places the centre of the text box, so half the width is added to get the left edge:
  // 72 + 135 = 207 puts the left-aligned text at 72.
  Text& title = uiText(e, &about, "Title", {0, 0.5f}, {kTextX + kTextWidth / 2, 14}, {kTextWidth, 40}, info.title,
                       type::kBody, palette::kWhite);
  title.align = TextAlign::Left;
  title.bold = true;
  title.singleLine = true;
  Text& tag = uiText(e, &about, "Tag", {0, 0.5f}, {kTextX + kTextWidth / 2, -20}, {kTextWidth, 30},
                     shownTag(info.tag), type::kSmall, palette::kYellow);
  tag.align = TextAlign::Left;
  tag.singleLine = true;

  Button& play = touchButton(e, &card, "Play", {0, 0.5f}, {kStartX, 0}, kStartSize, palette::kYellow);  // 1
  uiText(e, &play.object(), "Label", {0.5f, 0.5f}, {0, 0}, kStartSize, "Play", type::kBody, palette::kPanel).bold = true;
  // The actions are added in the order they are meant to happen: the song is stored first, then
  // the level scene for the slot, and the move through the loading scene comes last.
  clicks(play, events).addAction(events, "Level_Number", j);
  play.addAction(common, "WithinLevel", slot);
  play.addAction(events, "lvlCheckBool");
  play.addAction(events, "levlefailhome");

  const bool priced = info.tag == "Popular";
  // Lies exactly over the play face, with the same place and size, so only one of the two should
  // show at a time. A "Popular" song shows its diamond price, any other tag the video icon and
  // "Free".
  Button& unlockButton = touchButton(e, &card, "Unlock", {0, 0.5f}, {kStartX, 0}, kStartSize,
                                     priced ? palette::kOrange : palette::kPurple);  // 2
  Object& unlock = unlockButton.object();
  if (priced) {
    icon(e, &unlock, "Lock", {0.5f, 0.5f}, {0, 13}, 26, "lock", palette::kPanel);
    uiText(e, &unlock, "Price", {0.5f, 0.5f}, {-12, -15}, {64, 28}, std::to_string(info.price), type::kSmall,
           palette::kPanel).bold = true;
    icon(e, &unlock, "Diamond", {0.5f, 0.5f}, {30, -15}, 20, "diamond", palette::kPanel);
  } else {
    icon(e, &unlock, "Video", {0.5f, 0.5f}, {0, 12}, 30, "video", palette::kWhite);
    uiText(e, &unlock, "Label", {0.5f, 0.5f}, {0, -16}, {90, 28}, "Free", type::kSmall, palette::kWhite).bold = true;
  }
  // Priced and free faces raise the same action and pass only the index, so the handler can't tell
  // from the click which look was pressed.
  clicks(unlockButton, events).addAction(common, "VIDIO_UNLOCKED_ON_COMPLETE", j);

  // Hearts number the song by its level number (j + 1), as the main menu's list does.
  Button& white = heartButton(e, card, "Heart", kHeartX, "heart_outline", palette::kWhite);  // 3
  clicks(white, events).addAction(common, "NEW_WHITE_HEART", j);
  Button& red = heartButton(e, card, "Favourite", kHeartX, "heart", palette::kMagenta);  // 4
  clicks(red, events).addAction(common, "NEW_RED_HEART", j);
  // The two hearts share one place, and a new cell starts with the outline showing.
  red.object().setActive(false);

  Button& preview = touchButton(e, &card, "Preview", {0, 0.5f}, {kPreviewX, 0}, kFaceSize, palette::kCyan);  // 5
  icon(e, &preview.object(), "Icon", {0.5f, 0.5f}, {0, 0}, 44, "play", palette::kPanel);
  // The handler names run opposite to the icons: the play icon raises NEW_Pause_BTN and the pause
  // icon NEW_PLAY_BTN. The fixed slots pair PauseComp and PlayonComp the same way.
  clicks(preview, events).addAction(common, "NEW_Pause_BTN", j);
  Button& stop = touchButton(e, &card, "Stop", {0, 0.5f}, {kPreviewX, 0}, kFaceSize, palette::kMagenta);  // 6
  icon(e, &stop.object(), "Icon", {0.5f, 0.5f}, {0, 0}, 44, "pause", palette::kWhite);
  clicks(stop, events).addAction(common, "NEW_PLAY_BTN", j);
  stop.object().setActive(false);
  card.setActive(false);  // the first frame shows the two cells after the song just played
  return card;
}

// One fixed slot: locked face (unlocks at once), play face, preview faces and hearts.
void fixedSlot(Engine& e, Object& group, int slot, int sceneLevel, Events& events, Common& common) {
  // Slot 0 is centred at x 200 and slot 1 at 520. At 300 wide they cover 50..350 and 370..670.
  Object& holder = uiNode(e, &group, "Slot" + std::to_string(slot + 1), {0, 0}, {200 + 320.0f * slot, 260},
                          {300, 96});
  Button& locked = iconButton(e, &holder, "Locked", {0, 0.5f}, {250, 0}, kStartSize, "video", palette::kPurple,
                              palette::kWhite);
  clicks(locked, events).addAction(events, "LvlCompVideoBtn", slot);
  Button& play = textButton(e, &holder, "Play", {0, 0.5f}, {250, 0}, kStartSize, "Play", palette::kYellow,
                            palette::kPanel);
  clicks(play, events);
  // With a scene level of 0 there is no song to work out, so the play face stores none and keeps
  // only the three actions below.
  if (sceneLevel) play.addAction(events, "Level_Number", levels::slotSong(sceneLevel, slot));
  play.addAction(common, "WithinLevel", slot);
  play.addAction(events, "lvlCheckBool");
  play.addAction(events, "levlefailhome");
  // The locked face shows first; the play face waits hidden in the same place.
  play.object().setActive(false);
  Button& idle = iconButton(e, &holder, "Preview", {0, 0.5f}, {50, 0}, kFaceSize, "play", palette::kCyan,
                            palette::kPanel);
  clicks(idle, events).addAction(common, "PauseComp", slot);
  Button& playing = iconButton(e, &holder, "Stop", {0, 0.5f}, {50, 0}, kFaceSize, "pause", palette::kMagenta,
                               palette::kWhite);
  clicks(playing, events).addAction(common, "PlayonComp", slot);
  playing.object().setActive(false);
  Button& whiteHeart = heartButton(e, holder, "Heart", 140, "heart_outline", palette::kWhite);
  clicks(whiteHeart, events).addAction(common, "WhiteHeart", slot);
  Button& redHeart = heartButton(e, holder, "Favourite", 140, "heart", palette::kMagenta);
  clicks(redHeart, events).addAction(common, "RedHeart", slot);
  redHeart.object().setActive(false);
  // Slot 0 fills the first set of fields in Events and Common, and any other value fills the
  // second, so a third slot would overwrite the pointers of slot 1.
  Object& white = whiteHeart.object();
  Object& red = redHeart.object();
  (slot == 0 ? events.VideoBtn1 : events.VideoBtn2) = &locked.object();
  (slot == 0 ? events.PlayBtn1 : events.PlayBtn2) = &play.object();
  (slot == 0 ? common.Pause1Btn1 : common.Pause1Btn2) = &idle.object();
  (slot == 0 ? common.Play1Btn1 : common.Play1Btn2) = &playing.object();
  (slot == 0 ? common.White1 : common.White2) = &white;
  (slot == 0 ? common.Red1 : common.Red2) = &red;
}

}  // namespace

Object& buildNextSongPanel(Engine& e, Object& canvas, Events& events, int song, Common** out) {
  // Common sits on an object of its own and not under the panel, so hiding the panel doesn't
  // switch it off. `out` is written without a check and must not be null.
  auto& common = e.createObject("Common").add<Common>();
  *out = &common;

  Object& panel = uiFill(e, &canvas, "NextSongPanel");
  panel.add<TweenAnimation>().setPreset(TweenAnimation::Preset::Fade).useRealTime = true;
  // Without a music library no cells are made and both lists stay empty, but the slots and the
  // panel are still built.
  if (GameMusic* library = e.service<GameMusic>()) {
    const auto [first, second] = levels::nextSongCells(song);
    for (int j = 0; j < library->songCount(); ++j) {
      // If first is 4 and second is 5, song 5 gets slot 1 and the lower place; song 4 gets slot 0,
      // and so do the remaining songs, whose hidden cards stack in the upper place. When both are
      // the same song, it takes slot 0.
      const int slot = j == second && j != first ? 1 : 0;
      // Levels_Cell and Level_prices grow together, so one index gives a song's card and its
      // price.
      common.Levels_Cell.push_back(&songCell(e, panel, library->song(j), slot, events, common));
      common.Level_prices.push_back(library->song(j).price);
    }
  }

  // The scenes show the song cells; the fixed slots stay hidden.
  Object& slots = uiFill(e, &panel, "LevelSlots");
  const int k = levels::levelOfScene(e.scenes().buildingName());
  // The slots are built although they stay hidden, because this fills the button and heart
  // pointers of Events and Common.
  for (int slot = 0; slot < 2; ++slot) fixedSlot(e, slots, slot, k, events, common);
  slots.setActive(false);
  panel.setActive(false);
  return panel;
}

}  // namespace kelvora::content
