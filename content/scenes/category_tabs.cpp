#include "content/scenes/category_tabs.h"

#include <string>
#include <vector>

#include "content/music/game_music.h"
#include "content/scenes/main_menu_ui.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/ui/active_links.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/tab_row.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/menus/favourite.h"
#include "game/menus/main_menu.h"
#include "game/menus/musicselection.h"

namespace kelvora::content {

namespace {

// Two rows of tabs, y up: the views (All, Favourites) over the five categories. Each row is a
// rounded strip split into segments; a segment's touch area is the full 96 px row.
constexpr float kViewsRowY = 1032;     // row centres
constexpr float kCategoryRowY = 928;
constexpr float kStripHeight = 72;
constexpr float kListWidth = 672;

// The seven tabs in SetProperties order; `marker` is the view marker of Favourite it lights
// (-1: none), `view` Favourite's operation, `container` musicselection's.
struct Tab {
  const char* name;
  const char* label;
  const char* sprite;  // an icon before the label, or null
  float width;
  float rowY;
  int marker;
  const char* view;
  const char* container;  // null: the song list itself
  Object* musicselection::*field;
};

constexpr Tab kTabs[] = {
    {"All", "All", nullptr, 336, kViewsRowY, 0, "AllOn", "All", &musicselection::all},
    {"Favourites", "Favourites", "heart", 336, kViewsRowY, 4, "FavSongs", nullptr, nullptr},
    {"Popular", "Popular", nullptr, 136, kCategoryRowY, 1, "Popular", "Popular", &musicselection::popular},
    {"Pop", "Pop", nullptr, 120, kCategoryRowY, 2, "PoP", "Pop", &musicselection::pop},
    {"EDM", "EDM", nullptr, 120, kCategoryRowY, 3, "EDM", "Edm", &musicselection::edm},
    {"Rock", "Rock", nullptr, 120, kCategoryRowY, -1, "AllOn", "Rock", &musicselection::rock},
    {"Christmas", "Christmas", nullptr, 176, kCategoryRowY, 5, "Christmas", "Christmas", &musicselection::christmas},
};
constexpr const char* kContainerTags[] = {"Popular", "Pop", "EDM", "Rock", "christmas"};
constexpr const char* kContainerNames[] = {"Popular", "Pop", "EDM", "Rock", "Christmas"};
Object* musicselection::*const kContainerFields[] = {&musicselection::popular, &musicselection::pop,
                                                      &musicselection::edm, &musicselection::rock,
                                                      &musicselection::christmas};

// One row's strip under its tabs, `y` its centre in the tab bar (y up from the bar's bottom).
void strip(Engine& e, Object& bar, const char* name, float y) {
  Image& s = uiImage(e, &bar, name, {0.5f, 0}, {0, y}, {kListWidth, kStripHeight}, palette::kTrack, "rounded");
  s.cornerRadius = kStripHeight / 2;
}

// One tab: a 96 px high button whose child 0 is its highlight, a lit chip over its segment.
Object& tabButton(Engine& e, Object& bar, const Tab& tab, glm::vec2 centre) {
  Object& o = uiNode(e, &bar, tab.name, {0, 0}, centre, {tab.width, kTouch});
  Image& lit = uiImage(e, &o, "Lit", {0.5f, 0.5f}, {0, 0}, {tab.width - 8, kStripHeight - 8}, palette::kPink,
                       "rounded");
  lit.cornerRadius = (kStripHeight - 8) / 2;
  lit.outlineWidth = 2;
  lit.outlineColor = palette::kMagenta;
  lit.object().setActive(false);
  // With an icon the pair is centred together: the icon left, the words after it.
  const float shift = tab.sprite ? 20.0f : 0.0f;
  Text& label = uiText(e, &o, "Label", {0.5f, 0.5f}, {shift, 0}, {tab.width - 16 - 2 * shift, 40}, tab.label,
                       type::kSmall, palette::kWhite);
  label.bold = true;
  label.singleLine = true;
  if (tab.sprite) icon(e, &o, "Icon", {0.5f, 0.5f}, {-76, 0}, 32, tab.sprite, palette::kWhite);
  o.add<Button>();
  return o;
}

}  // namespace

void buildCategoryTabs(Engine& e, Object& main, Object& songList, const GameMusic& library, Events& events,
                       MainMenu& menu, Favourite& favourite) {
  // --- the song list: Favourite's panel, packed so filtered views close their gaps ---
  Object* content = songList.find("Content");
  favourite.scroller = songList.get<ScrollView>();
  favourite.panel___1 = content->get<UiRect>();
  auto& stack = content->add<StackLayout>();
  stack.paddingTop = 6;
  stack.spacing = kSongCardPitch - kSongCardHeight;

  // --- the category list: musicselection's containers of card copies ---
  auto& selection = e.createObject("musicselection").add<musicselection>();
  Object& categories = uiNode(e, &main, "Categories", {0, 0}, {360, kSongListCentreY}, {kListWidth, kSongListHeight});
  auto& categoryScroll = categories.add<ScrollView>();
  fitToCards(categoryScroll);
  Object& holder = e.createObject("Content", &categories);
  auto& holderRect = holder.add<UiRect>();
  categoryScroll.setContent(holderRect);
  selection.parentObject = &holder;
  selection.all = &uiNode(e, &holder, "All", {0.5f, 1.0f}, {0, 0}, {kListWidth, 0});
  // The copies show what the song list's cards show (lock, preview, heart); the links live on
  // the menu panel, which stays active while either list is hidden.
  auto& links = main.add<ActiveLinks>();
  for (size_t c = 0; c < std::size(kContainerTags); ++c) {
    std::vector<int> songs;
    for (int i = 0; i < library.songCount(); ++i)
      if (library.song(i).tag == kContainerTags[c]) songs.push_back(i);
    const float height = static_cast<float>(songs.size()) * kSongCardPitch + 12;
    Object& box = uiNode(e, &holder, kContainerNames[c], {0.5f, 1.0f}, {0, -height / 2}, {kListWidth, height});
    selection.*kContainerFields[c] = &box;
    for (size_t k = 0; k < songs.size(); ++k) {
      const int i = songs[k];
      const SongCardFaces f = buildSongCard(e, box, library.song(i), i, kSongCardPitch * (static_cast<float>(k) + 0.5f),
                                            events, menu, favourite);
      const size_t s = static_cast<size_t>(i);
      links.link(*f.previewing, *menu.PlayBtn[s]);
      links.link(*f.preview, *menu.PauseBtn[s]);
      links.link(*f.redHeart, *favourite.redHeartBtn[s + 1]);
      links.link(*f.play, *events.playBtn[s]);
      links.link(*f.unlock, *events.VidBtn[s]);
    }
    box.setActive(false);
  }
  categories.setActive(false);
  categoryScroll.layout();

  // --- the tabs: the bar's rect runs from the bottom of the lower row to the top of the upper ---
  const float barBottom = kCategoryRowY - kTouch / 2;
  const float barHeight = kViewsRowY - kCategoryRowY + kTouch;
  Object& bar = uiNode(e, &main, "Tabs", {0, 0}, {360, barBottom + barHeight / 2}, {kListWidth, barHeight});
  strip(e, bar, "ViewsStrip", kViewsRowY - barBottom);
  strip(e, bar, "CategoriesStrip", kCategoryRowY - barBottom);
  auto& shoulders = bar.add<TabRow>();  // the gamepad's shoulder buttons step through the tabs
  Object* songListObject = &songList;
  Object* categoryObject = &categories;
  ScrollView* categoryScroller = &categoryScroll;
  float left = 0;
  float row = kTabs[0].rowY;
  for (size_t n = 0; n < std::size(kTabs); ++n) {
    const Tab& tab = kTabs[n];
    if (tab.rowY != row) left = 0, row = tab.rowY;
    Object& o = tabButton(e, bar, tab, {left + tab.width / 2, tab.rowY - barBottom});
    left += tab.width;
    Button& b = *o.get<Button>();
    clicks(b, events).addAction(favourite, tab.view);
    shoulders.addTab(b);
    if (tab.container) b.addAction(selection, tab.container);
    b.addAction(selection, "SetProperties", static_cast<int>(n));
    const bool category = tab.container && std::string(tab.container) != "All";
    b.addListener([songListObject, categoryObject, categoryScroller, category] {
      songListObject->setActive(!category);
      categoryObject->setActive(category);
      if (category) categoryScroller->setVerticalPosition(1);
    });
    selection.songsButtons.push_back(&o);
    if (tab.marker >= 0) {
      if (favourite.Line__.size() <= static_cast<size_t>(tab.marker)) favourite.Line__.resize(tab.marker + 1);
      favourite.Line__[static_cast<size_t>(tab.marker)] = o.child(0);
    }
    if (n == 0) favourite.ALlBtn = &b;
    if (n == 1) favourite.favBtn = &b;
  }
  // The menu has one row of tabs, so both of musicselection's rows name the same buttons.
  selection.songsButtons2 = selection.songsButtons;
}

}  // namespace kelvora::content
