#include "engine/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

namespace {

Object& element(Engine& engine, const char* name, Object& parent) {
  Object& o = engine.createObject(name, &parent);
  o.add<UiRect>();
  return o;
}

Text& label(Engine& engine, const char* name, Object& parent, glm::vec2 offset, float fontSize, std::string text) {
  Object& o = element(engine, name, parent);
  o.get<UiRect>()->place({0.5f, 0.5f}, offset, {640.0f, fontSize * 1.6f});
  Text& t = o.add<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  return t;
}

Object& canvas(Engine& engine, const char* name, int sortOrder) {
  Object& root = engine.createObject(name);
  root.keepAcrossScenes();
  root.add<Canvas>().sortOrder = sortOrder;
  return root;
}

}  // namespace

Object& AdOverlay::buildFullScreen() {
  Object& root = canvas(engine_, "AdOverlayCanvas", kSortOrder + 1);
  Object& backdrop = element(engine_, "Backdrop", root);
  backdrop.get<UiRect>()->stretch();
  Image& shade = backdrop.add<Image>();
  shade.color = {0.05f, 0.05f, 0.08f, 0.96f};
  shade.blocksPointer = true;

  label(engine_, "Title", backdrop, {0.0f, 260.0f}, 56.0f, "Advertisement");
  label(engine_, "Network", backdrop, {0.0f, 160.0f}, 40.0f, "");
  label(engine_, "Countdown", backdrop, {0.0f, 0.0f}, 96.0f, "");

  Object& close = element(engine_, "Close", backdrop);
  close.get<UiRect>()->place({1.0f, 1.0f}, {-90.0f, -90.0f}, {120.0f, 120.0f});
  close.add<Image>().sprite = "circle";
  close.add<Button>().addListener([this] {
    if (!closed_) return;
    auto closed = std::move(closed_);
    closed_ = nullptr;
    closed();
  });
  Text& x = label(engine_, "Label", close, {0.0f, 0.0f}, 44.0f, "X");
  x.color = {0.1f, 0.1f, 0.1f, 1.0f};
  x.object().get<UiRect>()->stretch();

  root.setActive(false);
  fullScreen_ = &root;
  return root;
}

Object& AdOverlay::buildBanner() {
  Object& root = canvas(engine_, "AdBannerCanvas", kSortOrder);
  Object& strip = element(engine_, "Banner", root);
  UiRect& r = *strip.get<UiRect>();
  r.anchorMin = {0.0f, 0.0f};
  r.anchorMax = {1.0f, 0.0f};
  r.pivot = {0.5f, 0.0f};
  r.offset = {0.0f, 0.0f};
  r.size = {0.0f, kBannerHeight};
  strip.add<Image>().color = {0.93f, 0.93f, 0.9f, 1.0f};
  Text& t = label(engine_, "Label", strip, {0.0f, 0.0f}, 30.0f, "");
  t.color = {0.15f, 0.15f, 0.2f, 1.0f};
  t.object().get<UiRect>()->stretch();
  root.setActive(false);
  banner_ = &root;
  return root;
}

void AdOverlay::showFullScreen(const std::string& network, const std::string& detail, std::function<void()> closed) {
  Object& root = fullScreen_ ? *fullScreen_.get() : buildFullScreen();
  closed_ = std::move(closed);
  root.find("Backdrop/Network")->get<Text>()->text = detail.empty() ? network : network + " - " + detail;
  shownSeconds_ = -1;
  root.setActive(true);
}

void AdOverlay::setSecondsLeft(double seconds) {
  Object* root = fullScreen();
  if (!root) return;
  const int whole = std::max(0, static_cast<int>(std::ceil(seconds - 1e-9)));
  if (whole == shownSeconds_) return;
  shownSeconds_ = whole;
  root->find("Backdrop/Countdown")->get<Text>()->text = whole > 0 ? std::to_string(whole) : "Done";
}

void AdOverlay::hideFullScreen() {
  closed_ = nullptr;
  if (Object* root = fullScreen()) root->setActive(false);
}

bool AdOverlay::fullScreenShown() const {
  Object* root = fullScreen();
  return root && root->activeSelf();
}

void AdOverlay::showBanner(const std::string& text) {
  Object& root = banner_ ? *banner_.get() : buildBanner();
  root.find("Banner/Label")->get<Text>()->text = text;
  root.setActive(true);
}

void AdOverlay::hideBanner() {
  if (Object* root = banner_.get()) root->setActive(false);
}

bool AdOverlay::bannerShown() const {
  Object* root = banner_.get();
  return root && root->activeSelf();
}

}  // namespace kelvora
