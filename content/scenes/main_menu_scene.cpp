// The main menu: the header (settings gear, logo, balance pill), the category tabs over the
// scrolling song lists, the bottom bar (characters, the gift box, free diamonds by video,
// share), the settings panel and the character shop. Events handles the buttons, MainMenu the
// previews, Favourite and musicselection the hearts and tabs (category_tabs.h). Rows of the
// layout, y up: header 1092..1188 (under the top 80 px), the two rows of tabs 880..1080, the
// lists 156..868, the bottom bar 16..140 (the menu shows no banner).
#include <string>

#include "content/music/game_music.h"
#include "content/scenes/ads_objects.h"
#include "content/scenes/audio_objects.h"
#include "content/scenes/category_tabs.h"
#include "content/scenes/gift_box.h"
#include "content/scenes/main_menu_ui.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/scenes.h"
#include "content/scenes/settings_panel.h"
#include "content/scenes/shop_panel.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/active_links.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_manager.h"
#include "game/menus/events.h"
#include "game/menus/favourite.h"
#include "game/menus/main_menu.h"
#include "game/menus/notification_handler.h"
#include "game/state/scene_calls.h"

namespace kelvora::content {

namespace {

constexpr float kHeaderY = 1140;

// The name in two colours: cyan letters lit by a soft magenta glow.
void logo(Engine& e, Object& parent, glm::vec2 centre, float size) {
  const glm::vec2 box{360, size + 24};
  glowingName(e, uiNode(e, &parent, "Logo", {0, 0}, centre, box), "KELVORA", size, box);
}

void header(Engine& e, Object& main, Events& events) {
  Button& gear = iconButton(e, &main, "Settings", {0, 0}, {kSideMargin + kTouch / 2, kHeaderY}, {kTouch, kTouch},
                            "gear", palette::kTrack, palette::kWhite);
  clicks(gear, events).addListener([&events] { setShown(events.settingpannel, true); });
  logo(e, main, {302, kHeaderY}, type::kTitle);
  Object* pill = nullptr;
  events.TotalDiamonds = &diamondPill(e, &main, "DiamondPanel", {0, 0}, {720 - kSideMargin - 104, kHeaderY}, &pill);
  events.Diamond_Panel = pill;
}

// The list's cut edge fades into the backdrop over its bottom 32 px (above the bottom bar),
// so a card running out of view does not end in a hard line; it takes no presses.
void bottomFade(Engine& e, Object& main) {
  constexpr int kBands = 16;  // thin enough that no step shows on a bright button
  constexpr float kBand = 2;
  Object& fade = uiNode(e, &main, "ListFade", {0, 0}, {360, kSongListCentreY - kSongListHeight / 2 + 16}, {672, 32});
  for (int k = 0; k < kBands; ++k)
    uiImage(e, &fade, "Band" + std::to_string(k), {0.5f, 0}, {0, kBand * (static_cast<float>(k) + 0.5f)}, {672, kBand},
            hexColor(0x07061A, 0.9f * (1.0f - static_cast<float>(k) / kBands)));
}

// The favourites view's last entry: how to fill it, alone at the top of the list while it is
// empty, under the last favourite otherwise. Shown while its tab is lit (linked in
// buildMainMenuScene); the list's stack places it.
Object& favouritesHint(Engine& e, Object& content) {
  Object& hint = uiNode(e, &content, "FavouritesHint", {0.5f, 1.0f}, {0, 0}, {600, 80});
  icon(e, &hint, "Icon", {0, 0.5f}, {89, 0}, 32, "heart_outline", palette::kMagenta);
  Text& t = uiText(e, &hint, "Text", {0, 0.5f}, {117 + 235, 0}, {470, 40}, "Tap a heart to keep a song here",
                   type::kSmall, palette::kWhite);
  t.align = TextAlign::Left;
  t.singleLine = true;
  hint.setActive(false);
  return hint;
}

Object& songList(Engine& e, Object& main, Events& events, MainMenu& menu, Favourite& favourite) {
  Object& list = uiNode(e, &main, "SongList", {0, 0}, {360, kSongListCentreY}, {672, kSongListHeight});
  auto& scroll = list.add<ScrollView>();
  fitToCards(scroll);
  Object& content = e.createObject("Content", &list);
  auto& contentRect = content.add<UiRect>();
  scroll.setContent(contentRect);
  if (GameMusic* library = e.service<GameMusic>()) {
    buildSongList(e, content, *library, events, menu, favourite);
    favouritesHint(e, content);
    buildCategoryTabs(e, main, list, *library, events, menu, favourite);
  }
  scroll.layout();
  return list;
}

// The bar, 672 wide from x 24: characters (12..108 along it), the gift box (120..380), free
// diamonds by video (392..552), share (564..660).
Object& bottomBar(Engine& e, Object& main, Events& events, Object& linkCopied) {
  Image& back = uiImage(e, &main, "BottomBar", {0, 0}, {360, 78}, {672, 124}, palette::kPanel, "rounded");
  back.cornerRadius = kPanelRadius;
  back.outlineWidth = 2;
  back.outlineColor = palette::kTrack;
  Object& bar = back.object();
  Image& freeBack = uiImage(e, &bar, "FreeDiamonds", {0, 0.5f}, {472, 0}, {160, kTouch}, palette::kPurple, "rounded");
  freeBack.cornerRadius = kButtonRadius;
  Object& free = freeBack.object();
  icon(e, &free, "Video", {0, 0.5f}, {34, 0}, 40, "video", palette::kWhite);
  Text& amount = uiText(e, &free, "Amount", {0, 0.5f}, {90, 0}, {64, 48}, "+15", type::kBody, palette::kWhite);
  amount.bold = true;
  icon(e, &free, "Diamond", {0, 0.5f}, {138, 0}, 28, "diamond", palette::kCyan);
  clicks(free.add<Button>(), events).addAction(events, "VideoReward");

  Button& share = iconButton(e, &bar, "Share", {0, 0.5f}, {612, 0}, {kTouch, kTouch}, "share", palette::kCyan,
                             palette::kPanel);
  Object* copied = &linkCopied;
  clicks(share, events).addAction(events, "Social_Media");
  // Desktop has no share sheet: the link goes to the clipboard, and the toast says so.
  share.addListener([copied] {
    copied->setActive(true);
    restartTweenAnimation(copied);
  });
  return bar;
}

// Events' messages as toasts; "Loading ad..." is a holder whose first child animates, a pill
// like the toasts.
void toasts(Engine& e, Object& canvas, Events& events, Object*& linkCopied) {
  Object& shelf = uiFill(e, &canvas, "Toasts");
  events.nonet = &toast(e, &shelf, "NoNet", "No internet connection", palette::kPink);
  events.noads = &toast(e, &shelf, "NoAds", "No ad available", palette::kPink);
  Object& showing = uiFill(e, &shelf, "ShowingAd");
  Image& pill = uiImage(e, &showing, "Message", {0.5f, 0}, {0, 280}, {600, 88}, palette::kTrack, "rounded");
  pill.cornerRadius = 44;
  pill.outlineWidth = 2;
  pill.outlineColor = {1, 1, 1, 0.25f};
  Object& message = pill.object();
  Text& t = uiText(e, &message, "Text", {0.5f, 0.5f}, {24, 0}, {480, 80}, "Loading ad...", type::kBody, palette::kWhite);
  t.singleLine = true;
  // The UI does not turn shapes, so the waiting shows as a beating camera.
  Object& camera = icon(e, &message, "Video", {0, 0.5f}, {92, 0}, 40, "video", palette::kCyan).object();
  auto& beat = camera.add<TweenAnimation>();
  beat.preset = TweenAnimation::Preset::Pulse;
  beat.duration = 0.6;
  beat.loop = true;
  beat.useRealTime = true;
  auto& slide = message.add<TweenAnimation>();
  slide.preset = TweenAnimation::Preset::SlideIn;
  slide.slideOffset = {0, -80, 0};
  slide.duration = 0.25;
  slide.useRealTime = true;
  slide.playOnEnable = false;
  showing.setActive(false);
  events.showingAd = &showing;
  linkCopied = &toast(e, &shelf, "LinkCopied", "Link copied to the clipboard", palette::kCyan, palette::kPanel);
}

}  // namespace

void buildMainMenuScene(Engine& engine) {
  Object& cameraObject = engine.createObject("Main Camera");
  cameraObject.setLocalPosition({0, 1, -10});
  cameraObject.add<Camera>();
  addAudioManager(engine);
  // The menu opened directly (tests, --scene 1) has no mediator from the loading scene yet.
  if (!engine.findFirst<AdsManager>()) addAdsObjects(engine);

  auto& events = engine.createObject("Events").add<Events>();
  auto& menu = engine.createObject("MainMenu").add<MainMenu>();
  auto& favourite = engine.createObject("Favourite").add<Favourite>();

  Object& canvasObject = engine.createObject("Canvas");
  canvasObject.add<Canvas>();
  uiImage(engine, &canvasObject, "Backdrop", {0.5f, 0.5f}, {0, 0}, {720, 1280}, palette::kBackground);
  Object& main = uiFill(engine, &canvasObject, "Main");
  events.mainPanel = &main;
  header(engine, main, events);
  songList(engine, main, events, menu, favourite);
  bottomFade(engine, main);
  if (Object* lit = main.find("Tabs/Favourites/Lit"))
    if (Object* hint = main.find("SongList/Content/FavouritesHint"))
      if (auto* links = main.get<ActiveLinks>()) links->link(*hint, *lit);
  buildSettingsPanel(engine, canvasObject, events, menu);
  Object& shop = buildShopPanel(engine, canvasObject, events);
  Object* linkCopied = nullptr;
  toasts(engine, canvasObject, events, linkCopied);
  Object& bar = bottomBar(engine, main, events, *linkCopied);
  NotificationHandler& gift = buildGiftBox(engine, main, events, *main.find("DiamondPanel/Diamond"));
  // The settings' privacy-policy button is the gift handler's second button.
  if (Object* privacy = canvasObject.find("SettingsPanel/Card/PrivacyPolicy")) {
    Button& b = *privacy->get<Button>();
    b.clearActions();
    clicks(b, events).addAction(gift, "PrivacyPolicy");
  }
  addShopButton(engine, bar, events, shop);
}

}  // namespace kelvora::content
