// The main menu: the header (settings gear, logo, balance pill), the category tabs over the
// scrolling song lists, the bottom bar (characters, the gift box, free diamonds by video,
// share), the settings panel and the character shop. Events handles the buttons, MainMenu the
// previews, Favourite and musicselection the hearts and tabs (category_tabs.h). Rows of the
// layout, y up: header 1092..1188, the tabs 992..1088, the lists 156..988, the bottom bar 16..140.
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

// The name in two colours: a magenta glow just behind the cyan letters.
void logo(Engine& e, Object& parent, glm::vec2 centre, float size) {
  Object& holder = uiNode(e, &parent, "Logo", {0, 0}, centre, {380, size + 16});
  uiText(e, &holder, "Glow", {0.5f, 0.5f}, {3, -3}, {380, size + 16}, "KELVORA", size, palette::kMagenta);
  uiText(e, &holder, "Name", {0.5f, 0.5f}, {0, 0}, {380, size + 16}, "KELVORA", size, palette::kCyan);
}

void header(Engine& e, Object& main, Events& events) {
  Button& gear = iconButton(e, &main, "Settings", {0, 0}, {kSideMargin + kTouch / 2, kHeaderY}, {kTouch, kTouch},
                            "gear", palette::kTrack, palette::kWhite);
  clicks(gear, events).addListener([&events] { setShown(events.settingpannel, true); });
  logo(e, main, {304, kHeaderY}, type::kTitle);
  Object* pill = nullptr;
  events.TotalDiamonds = &diamondPill(e, &main, "DiamondPanel", {0, 0}, {720 - kSideMargin - 104, kHeaderY}, &pill);
  events.Diamond_Panel = pill;
}

Object& songList(Engine& e, Object& main, Events& events, MainMenu& menu, Favourite& favourite) {
  Object& list = uiNode(e, &main, "SongList", {0, 0}, {360, kSongListCentreY}, {672, kSongListHeight});
  auto& scroll = list.add<ScrollView>();
  Object& content = e.createObject("Content", &list);
  auto& contentRect = content.add<UiRect>();
  scroll.setContent(contentRect);
  if (GameMusic* library = e.service<GameMusic>()) {
    buildSongList(e, content, *library, events, menu, favourite);
    buildCategoryTabs(e, main, list, *library, events, menu, favourite);
  }
  scroll.layout();
  return list;
}

Object& bottomBar(Engine& e, Object& main, Events& events, Object& linkCopied) {
  Object& bar = uiImage(e, &main, "BottomBar", {0, 0}, {360, 78}, {672, 124}, palette::kTrack, "rounded").object();
  // The left of the bar holds the characters (x 24..120) and the gift box (128..388).
  Object& free = uiImage(e, &bar, "FreeDiamonds", {1, 0.5f}, {-220, 0}, {160, kTouch}, palette::kPurple, "rounded")
                     .object();
  icon(e, &free, "Video", {0, 0.5f}, {34, 0}, 40, "video", palette::kWhite);
  uiText(e, &free, "Amount", {0, 0.5f}, {88, 0}, {64, 48}, "+15", type::kBody, palette::kWhite);
  icon(e, &free, "Diamond", {0, 0.5f}, {134, 0}, 28, "diamond", palette::kCyan);
  clicks(free.add<Button>(), events).addAction(events, "VideoReward");

  Button& share = iconButton(e, &bar, "Share", {1, 0.5f}, {-72, 0}, {kTouch, kTouch}, "share", palette::kCyan,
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

// Events' messages as toasts; "Loading ad..." is a holder whose first child animates.
void toasts(Engine& e, Object& canvas, Events& events, Object*& linkCopied) {
  Object& shelf = uiFill(e, &canvas, "Toasts");
  events.nonet = &toast(e, &shelf, "NoNet", "No internet connection", palette::kMagenta);
  events.noads = &toast(e, &shelf, "NoAds", "No ad available", palette::kMagenta);
  Object& showing = uiFill(e, &shelf, "ShowingAd");
  Object& message = uiImage(e, &showing, "Message", {0, 0}, {360, 1000}, {600, 88}, palette::kPanel, "rounded").object();
  uiText(e, &message, "Text", {0.5f, 0.5f}, {0, 0}, {560, 80}, "Loading ad...", type::kBody, palette::kWhite);
  auto& slide = message.add<TweenAnimation>();
  slide.preset = TweenAnimation::Preset::SlideIn;
  slide.slideOffset = {0, -120, 0};
  slide.duration = 0.3;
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
