#include "content/scenes/ads_objects.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/ads_manager.h"
#include "game/ads/message_panel.h"
#include "game/menus/toast.h"

namespace kelvora::content {

namespace {

constexpr int kMessageSortOrder = 20000;  // above the game's canvases, below a shown ad

// A message as a toast: a rounded pill 1000 px down the screen, the colours of the game's own
// toasts. A short message slides in, stays and fades within its animation (1.95 s of real
// time); the mediator restarts it, so switching the panel on does not count as asking for it.
Object& message(Engine& engine, Object& panel, const char* name, const char* text, bool shown, bool passing) {
  Object& box = engine.createObject(name, &panel);
  const bool twoLines = std::string_view(text).find('\n') != std::string_view::npos;
  box.add<UiRect>().place({0.5f, 0.0f}, {0.0f, 280.0f}, twoLines ? glm::vec2{672.0f, 128.0f} : glm::vec2{600.0f, 88.0f});
  Image& back = box.add<Image>();
  back.sprite = "rounded";
  back.cornerRadius = twoLines ? 40.0f : 44.0f;
  // A passing message is a warning, deep pink like the menu's own toasts (white reads on it at
  // 4.5 : 1); the loading message is as dark as a panel, so it stands off the cards it covers.
  back.color = passing ? Color{0.769f, 0.110f, 0.588f, 1.0f} : Color{0.078f, 0.071f, 0.165f, 1.0f};
  back.outlineWidth = 2.0f;
  back.outlineColor = passing ? Color{1.0f, 1.0f, 1.0f, 0.25f} : Color{0.184f, 0.902f, 1.0f, 0.6f};
  TweenAnimation& show = box.add<TweenAnimation>();
  if (passing) {
    show.setPreset(TweenAnimation::Preset::Toast);
    show.duration = 1.95;
    show.slideOffset = {0.0f, -80.0f, 0.0f};
    // Showing one puts away any other beside it; it goes as soon as its animation ends.
    box.add<Toast>().holdSeconds = 0;
  } else {
    show.preset = TweenAnimation::Preset::SlideIn;
    show.slideOffset = {0.0f, -80.0f, 0.0f};
    show.duration = 0.25;
  }
  show.useRealTime = true;
  show.playOnEnable = false;

  Object& label = engine.createObject("Text", &box);
  label.add<UiRect>().stretch(12.0f);
  Text& t = label.add<Text>();
  t.text = text;
  t.fontSize = 32.0f;
  t.color = {0.957f, 0.957f, 1.0f, 1.0f};
  box.setActive(shown);
  return box;
}

}  // namespace

Object& addAdsObjects(Engine& engine) {
  Object& root = engine.createObject("AdsManager");
  root.add<Canvas>().sortOrder = kMessageSortOrder;
  AdsManager& ads = root.add<AdsManager>();

  Object& panel = engine.createObject("MsgPanel", &root);
  panel.add<UiRect>().stretch();
  ads.msgPanel = &panel;
  ads.noNet = &message(engine, panel, "noNet", "No internet connection.\nCheck your connection and try again.", false,
                       true);
  ads.noAd = &message(engine, panel, "noAd", "No video available right now.\nPlease try again later.", false, true);
  ads.nec = &message(engine, panel, "nec", "Not enough diamonds!", false, true);
  ads.loadingAd = &message(engine, panel, "loadingAd", "Loading ad...", true, false);
  MessagePanel& behaviour = panel.add<MessagePanel>();
  // The toasts' animations hold them: each goes in the frame after its animation ends (a
  // hold of 0 would put it away while it still plays).
  behaviour.holdSeconds = 0.001;
  behaviour.toasts = {ads.noNet, ads.noAd, ads.nec};
  behaviour.loading = ads.loadingAd;
  panel.setActive(false);

  // Test identifiers: the networks serve test ads for these.
  AdsInitializer& init = engine.createObject("AdsInitializer").add<AdsInitializer>();
  init.BannerId = "corvex-test-banner-0001";
  init.InterstitialId = "corvex-test-interstitial-0001";
  init.corvexRewardedVideo = "corvex-test-rewarded-0001";
  init.vantis_id = "5550001";
  init.vantisTestMode = true;
  return root;
}

}  // namespace kelvora::content
