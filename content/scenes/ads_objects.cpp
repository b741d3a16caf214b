#include "content/scenes/ads_objects.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/ads_manager.h"
#include "game/ads/message_panel.h"

namespace kelvora::content {

namespace {

constexpr int kMessageSortOrder = 20000;  // above the game's canvases, below a shown ad

// A message box in the middle of the screen. Its pop-in runs on real time and plays only when
// the mediator restarts it (so switching the panel on does not count as asking for it).
Object& message(Engine& engine, Object& panel, const char* name, const char* text, bool shown) {
  Object& box = engine.createObject(name, &panel);
  box.add<UiRect>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 150.0f});
  Image& back = box.add<Image>();
  back.sprite = "rounded";
  back.color = {0.08f, 0.08f, 0.12f, 0.92f};
  TweenAnimation& pop = box.add<TweenAnimation>();
  pop.preset = TweenAnimation::Preset::PopIn;
  pop.duration = 0.35;
  pop.useRealTime = true;
  pop.playOnEnable = false;

  Object& label = engine.createObject("Text", &box);
  label.add<UiRect>().stretch(16.0f);
  Text& t = label.add<Text>();
  t.text = text;
  t.fontSize = 38.0f;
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
  ads.noNet = &message(engine, panel, "noNet", "No internet connection.\nCheck your connection and try again.", false);
  ads.noAd = &message(engine, panel, "noAd", "No video available right now.\nPlease try again later.", false);
  ads.nec = &message(engine, panel, "nec", "Not enough diamonds!", false);
  ads.loadingAd = &message(engine, panel, "loadingAd", "Loading ad...", true);
  MessagePanel& behaviour = panel.add<MessagePanel>();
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
