#include "content/scenes/main_menu_ui.h"

#include <string>

#include "content/music/game_music.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/menus/favourite.h"
#include "game/menus/main_menu.h"

namespace kelvora::content {

namespace {

constexpr float kCardWidth = 672;
// Across a card, from its left edge: the number's column, the title and tag, then three
// touch areas side by side (preview, heart, start) ending 8 px from the right edge.
constexpr float kNumberX = 46;
constexpr float kTextX = 84;  // left edge of title and tag
constexpr float kTextWidth = 276;
constexpr float kPreviewX = 416;
constexpr float kHeartX = 512;
constexpr float kStartX = 612;
constexpr glm::vec2 kStartSize{104, kTouch};

Object& startFace(Engine& e, Object& card, Color fill) {
  Image& back = uiImage(e, &card, "Unlock", {0, 0.5f}, {kStartX, 0}, kStartSize, fill, "rounded");
  back.cornerRadius = kButtonRadius;
  return back.object();
}

// The start button of a song bought with diamonds: a lock over the price and a diamond.
Button& priceFace(Engine& e, Object& card, int price) {
  Object& o = startFace(e, card, palette::kOrange);
  icon(e, &o, "Lock", {0.5f, 0.5f}, {0, 16}, 36, "lock", palette::kPanel);
  // The price ends 6 px before the diamond; the pair sits about the middle.
  Text& t = uiText(e, &o, "Price", {0.5f, 0.5f}, {-28, -24}, {72, 32}, std::to_string(price), type::kSmall,
                   palette::kPanel);
  t.bold = true;
  t.align = TextAlign::Right;
  icon(e, &o, "Diamond", {0.5f, 0.5f}, {26, -24}, 24, "diamond", palette::kPanel);
  return o.add<Button>();
}

// The start button of a song unlocked by a rewarded video: the video badge, a camera alone.
Button& videoFace(Engine& e, Object& card) {
  Object& o = startFace(e, card, palette::kPurple);
  icon(e, &o, "Video", {0.5f, 0.5f}, {0, 0}, 56, "video", palette::kWhite);
  return o.add<Button>();
}

// A heart button: a 96x96 touch area around the heart icon.
Button& heartButton(Engine& e, Object& card, const char* name, const char* sprite, Color color) {
  Object& o = uiNode(e, &card, name, {0, 0.5f}, {kHeartX, 0}, {kTouch, kTouch});
  icon(e, &o, "Icon", {0.5f, 0.5f}, {0, 0}, 48, sprite, color);
  return o.add<Button>();
}

}  // namespace

void fitToCards(ScrollView& list) {
  list.fitToEntries = true;
  list.endPadding = 40;
}

std::string shownTag(const std::string& tag) {
  if (tag.empty() || tag == "EDM") return tag;
  std::string out = tag;
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

SongCardFaces buildSongCard(Engine& e, Object& parent, const SongInfo& info, int i, float y, Events& events,
                            MainMenu& menu, Favourite& favourite) {
  SongCardFaces f;
  const bool christmas = info.tag == "christmas";
  Image& back = uiImage(e, &parent, "Song" + std::to_string(i), {0.5f, 1.0f}, {0, -y}, {kCardWidth, kSongCardHeight},
                        palette::kTrack, "rounded");
  back.cornerRadius = kButtonRadius;
  Object& card = back.object();
  card.setTag(info.tag);  // "Popular": bought with diamonds; every other tag: by video
  f.card = &card;

  // While its preview plays the card lights up with a neon edge; the stop face sits on the light.
  Object& previewing = uiFill(e, &card, "Previewing");
  Image& light = previewing.add<Image>();
  light.sprite = "rounded";
  light.color = palette::kLit;
  light.outlineWidth = 3;
  light.outlineColor = palette::kMagenta;
  Button& stop = iconButton(e, &previewing, "Stop", {0, 0.5f}, {kPreviewX, 0}, {kTouch, kTouch}, "pause",
                            palette::kPink, palette::kWhite);
  clicks(stop, events).addAction(menu, "PlaySong", i);
  previewing.setActive(false);
  f.previewing = &previewing;

  Button& preview = iconButton(e, &card, "Preview", {0, 0.5f}, {kPreviewX, 0}, {kTouch, kTouch}, "play",
                               palette::kCyan, palette::kPanel);
  clicks(preview, events).addAction(menu, "PauseSOng", i);
  f.preview = &preview.object();

  uiText(e, &card, "Number", {0, 0.5f}, {kNumberX, 0}, {72, 64}, std::to_string(i + 1), type::kHeading,
         palette::kCyan)
      .bold = true;
  Text& title = uiText(e, &card, "Title", {0, 0.5f}, {kTextX + kTextWidth / 2, 16}, {kTextWidth, 44}, info.title,
                       type::kBody, palette::kWhite);
  title.align = TextAlign::Left;
  title.bold = true;
  title.singleLine = true;
  Text& tag = uiText(e, &card, "Tag", {0, 0.5f}, {kTextX + kTextWidth / 2, -24}, {kTextWidth, 32},
                     shownTag(info.tag), type::kSmall, palette::kYellow);
  tag.align = TextAlign::Left;
  tag.singleLine = true;
  // Hearts: list position i + 1 stands for this song (position 0 holds none).
  Button& white = heartButton(e, card, "Heart", "heart_outline", palette::kWhite);
  clicks(white, events).addAction(favourite, "HeartClicked", i + 1);
  Button& red = heartButton(e, card, "Favourite", "heart", palette::kMagenta);
  clicks(red, events).addAction(favourite, "RedHeartClicked", i + 1);
  red.object().setActive(false);
  f.whiteHeart = &white.object();
  f.redHeart = &red.object();

  Button& play = textButton(e, &card, "Play", {0, 0.5f}, {kStartX, 0}, kStartSize, "Play", palette::kYellow,
                            palette::kPanel);
  play.object().find("Label")->get<Text>()->fontSize = type::kBody;
  clicks(play, events).addAction(events, "Level_Number", i);
  play.addAction(events, christmas ? "LoadChristmasScene" : "LoadCurrentSongsScene");
  play.object().setActive(false);  // locked until the first frame finds it unlocked
  f.play = &play.object();

  Button& unlock = info.tag == "Popular" ? priceFace(e, card, info.price) : videoFace(e, card);
  clicks(unlock, events).addAction(events, info.tag == "Popular" ? "VideoBtn" : "UnlockOnVideo", i);
  f.unlock = &unlock.object();
  return f;
}

void buildSongList(Engine& e, Object& content, const GameMusic& library, Events& events, MainMenu& menu,
                   Favourite& favourite) {
  const int songs = library.songCount();
  content.get<UiRect>()->size.y = songs * kSongCardPitch + 12;
  // Position 0 of the favourites lists holds no song: an empty entry that takes no room.
  Object& none = uiNode(e, &content, "NoSong", {0.5f, 1.0f}, {0, 0}, {0, 0});
  favourite.levels.push_back(&none);
  favourite.redHeartBtn.push_back(&none);
  favourite.WhiteHeartBtn.push_back(&none);
  for (int i = 0; i < songs; ++i) {
    const SongInfo& info = library.song(i);
    const SongCardFaces f =
        buildSongCard(e, content, info, i, kSongCardPitch * (static_cast<float>(i) + 0.5f), events, menu, favourite);
    menu.PlayBtn.push_back(f.previewing);
    menu.PauseBtn.push_back(f.preview);
    events.playBtn.push_back(f.play);
    events.VidBtn.push_back(f.unlock);
    events.Level.push_back(f.card);
    events.Level_prices.push_back(info.price);
    favourite.levels.push_back(f.card);
    favourite.Levels__________1.push_back(f.card);
    favourite.redHeartBtn.push_back(f.redHeart);
    favourite.WhiteHeartBtn.push_back(f.whiteHeart);
  }
}

}  // namespace kelvora::content
