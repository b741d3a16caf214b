/*
 * Builds and drives the UI of the simulated ads: an opaque full-screen page with a countdown and a
 * close cross, and a banner along the bottom. A canvas is built when a show call finds none, and
 * after that it is only refilled and switched on or off. showFullScreen stores the close callback
 * and resets the page, so it comes before the setSecondsLeft and setClosable calls for that ad.
 * The methods find their parts by path from the canvas root, so the object names given in the
 * build functions must match those paths.
 */
#include "engine/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

namespace {

// The look: a night page in the colours of the app around it (0xRRGGBB).
constexpr Color rgb(unsigned v, float a = 1.0f) {
  // Each byte is shifted down, masked and divided by 255: 0xFFD23F gives red 1.0, green 210/255
  // (about 0.82) and blue 63/255 (about 0.25).
  return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
          static_cast<float>(v & 0xFF) / 255.0f, a};
}
constexpr Color kPage = rgb(0x07061A);
constexpr Color kCard = rgb(0x1E1A4A);
constexpr Color kStrip = rgb(0x14122A);
constexpr Color kInk = rgb(0x14122A);
constexpr Color kCyan = rgb(0x2FE6FF);
constexpr Color kMagenta = rgb(0xFF3FD0);
constexpr Color kYellow = rgb(0xFFD23F);
constexpr Color kWhite = rgb(0xF4F4FF);

// The product the simulated networks advertise.
constexpr const char* kProduct = "Fizzberry Soda";
constexpr const char* kTagline = "Bright, fizzy, zero sugar";

// A child with a UiRect placed as a fixed box: centre `offset` from `anchor` of the parent.
Object& element(Engine& engine, const char* name, Object& parent, glm::vec2 anchor = {0.5f, 0.5f},
                glm::vec2 offset = {0, 0}, glm::vec2 size = {100, 100}) {
  Object& o = engine.createObject(name, &parent);
  o.add<UiRect>().place(anchor, offset, size);
  return o;
}

// The Image sits on the new object, so callers reach that object through object() to add children,
// a Button or an animation.
Image& shape(Engine& engine, const char* name, Object& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             Color color, const char* sprite = "rounded") {
  Image& img = element(engine, name, parent, anchor, offset, size).add<Image>();
  img.color = color;
  img.sprite = sprite;
  return img;
}

Text& label(Engine& engine, const char* name, Object& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
            float fontSize, std::string text, Color color = kWhite, bool bold = false) {
  Text& t = element(engine, name, parent, anchor, offset, size).add<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.singleLine = true;
  return t;
}

// The "Ad" mark: a small yellow pill.
void adMark(Engine& engine, Object& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  Image& pill = shape(engine, "Badge", parent, anchor, offset, size, kYellow);
  // A radius of half the height turns the short ends into half circles.
  pill.cornerRadius = size.y / 2;
  label(engine, "Label", pill.object(), {0.5f, 0.5f}, {0, 0}, size, 24, "Ad", kInk, true);
}

TweenAnimation& animate(Object& o, TweenAnimation::Preset preset, double duration) {
  auto& a = o.add<TweenAnimation>();
  a.preset = preset;
  a.duration = duration;
  a.loop = true;
  a.useRealTime = true;  // ads play while the game is frozen
  return a;
}

// Kept across scenes so that a canvas built once can be shown again in a later scene.
Object& canvas(Engine& engine, const char* name, int sortOrder) {
  Object& root = engine.createObject(name);
  root.keepAcrossScenes();
  root.add<Canvas>().sortOrder = sortOrder;
  return root;
}

}  // namespace

Object& AdOverlay::buildFullScreen() {
  // One step above the banner's sort order, which puts the page over the banner when both are
  // active.
  Object& root = canvas(engine_, "AdOverlayCanvas", kSortOrder + 1);
  Object& backdrop = engine_.createObject("Backdrop", &root);
  backdrop.add<UiRect>().stretch();
  Image& page = backdrop.add<Image>();
  page.color = kPage;  // opaque: nothing of the game shows through
  page.blocksPointer = true;

  // Top row, under the 80 px safe area: the mark and the network, the close cross at the right.
  adMark(engine_, backdrop, {0.0f, 1.0f}, {24 + 36, -128}, {72, 44});
  // Offsets go to a box's centre: 112 + 230 puts the left edge of this 460-wide box at 112, which
  // is 16 past the mark's right edge at 96.
  Text& network = label(engine_, "Network", backdrop, {0.0f, 1.0f}, {112 + 230, -128}, {460, 44}, 28, "", kWhite);
  network.align = TextAlign::Left;
  // The 96-wide circle is centred 24 + 48 from the right, leaving a margin of 24. At -128 its top
  // edge is 80 below the page's top, just clear of the safe area.
  Image& close = shape(engine_, "Close", backdrop, {1.0f, 1.0f}, {-24 - 48, -128}, {96, 96}, kCard, "circle");
  close.outlineWidth = 2;
  close.outlineColor = rgb(0xF4F4FF, 0.5f);
  shape(engine_, "Icon", close.object(), {0.5f, 0.5f}, {0, 0}, {44, 44}, kWhite, "cross");
  Button& button = close.object().add<Button>();
  button.interactable = false;  // until setClosable
  button.addListener([this] {
    // Empty after a click or after hideFullScreen, so a further click does nothing.
    if (!closed_) return;
    // Moved out and cleared before the call, so the callback runs at most once and may itself call
    // hideFullScreen or showFullScreen: those change closed_, not the function that is running.
    // The click does not hide the page; that is left to the callback.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    closed();
  });

  label(engine_, "Title", backdrop, {0.5f, 0.5f}, {0, 390}, {640, 64}, 44, "Advertisement", kWhite, true);

  // The product card: a gift that breathes, two sparkles turning, the name, a line and a
  // "Learn more" pill that is only a picture.
  Image& card = shape(engine_, "Product", backdrop, {0.5f, 0.5f}, {0, 20}, {520, 600}, kCard);
  card.cornerRadius = 32;
  card.outlineWidth = 2;
  card.outlineColor = rgb(0x2FE6FF, 0.6f);
  Object& c = card.object();
  Image& glow = shape(engine_, "Glow", c, {0.5f, 0.5f}, {0, 120}, {260, 260}, rgb(0xFF3FD0, 0.18f), "circle");
  animate(glow.object(), TweenAnimation::Preset::Pulse, 1.6);
  Image& gift = shape(engine_, "Gift", c, {0.5f, 0.5f}, {0, 120}, {180, 180}, kMagenta, "gift");
  animate(gift.object(), TweenAnimation::Preset::Pulse, 0.8);
  for (auto [name, x, y, size] : {std::tuple{"SparkleL", -150.0f, 210.0f, 40.0f}, {"SparkleR", 150.0f, 60.0f, 32.0f}}) {
    Image& sparkle = shape(engine_, name, c, {0.5f, 0.5f}, {x, y}, {size, size}, kYellow, "star");
    animate(sparkle.object(), TweenAnimation::Preset::Spin, 3.0);
  }
  label(engine_, "Name", c, {0.5f, 0.5f}, {0, -60}, {480, 60}, 44, kProduct, kWhite, true);
  label(engine_, "Line", c, {0.5f, 0.5f}, {0, -120}, {480, 44}, 32, kTagline, rgb(0xF4F4FF, 0.8f));
  Image& more = shape(engine_, "LearnMore", c, {0.5f, 0.5f}, {0, -220}, {300, 88}, kCyan);
  more.cornerRadius = 44;
  label(engine_, "Label", more.object(), {0.5f, 0.5f}, {0, 0}, {280, 88}, 32, "Learn more", kInk, true);

  // The countdown, in a ring near the foot of the page.
  Image& ring = shape(engine_, "Timer", backdrop, {0.5f, 0.0f}, {0, 220}, {120, 120}, kCyan, "ring");
  (void)ring;
  // Blank until setSecondsLeft first writes to it.
  label(engine_, "Countdown", backdrop, {0.5f, 0.0f}, {0, 220}, {120, 80}, 48, "", kWhite, true);
  label(engine_, "Hint", backdrop, {0.5f, 0.0f}, {0, 130}, {640, 40}, 24, "The ad ends by itself", rgb(0xF4F4FF, 0.7f));

  // Built switched off; showFullScreen fills in the network and locks the cross before switching
  // it on.
  root.setActive(false);
  fullScreen_ = &root;
  return root;
}

Object& AdOverlay::buildBanner() {
  Object& root = canvas(engine_, "AdBannerCanvas", kSortOrder);
  Object& strip = engine_.createObject("Banner", &root);
  UiRect& r = strip.add<UiRect>();
  // The anchors run along the parent's bottom edge from left to right, so the width is given as 0
  // and only the height is fixed. The pivot at the bottom makes the strip grow upwards from that
  // edge.
  r.anchorMin = {0.0f, 0.0f};
  r.anchorMax = {1.0f, 0.0f};
  r.pivot = {0.5f, 0.0f};
  r.offset = {0.0f, 0.0f};
  r.size = {0.0f, kBannerHeight};
  strip.add<Image>().color = kStrip;
  Image& edge = shape(engine_, "Edge", strip, {0.5f, 1.0f}, {0, -1}, {720, 2}, rgb(0x2FE6FF, 0.6f), "");
  // shape() placed a fixed box 720 wide. Spreading the x anchors from 0 to 1 and setting the width
  // to 0 makes the line follow the strip's width instead.
  edge.object().get<UiRect>()->anchorMin.x = 0;
  edge.object().get<UiRect>()->anchorMax.x = 1;
  edge.object().get<UiRect>()->size.x = 0;
  adMark(engine_, strip, {0.0f, 0.5f}, {24 + 30, 0}, {60, 36});
  Image& icon = shape(engine_, "Icon", strip, {0.0f, 0.5f}, {120, 0}, {64, 64}, kCard);
  icon.cornerRadius = 16;
  shape(engine_, "Gift", icon.object(), {0.5f, 0.5f}, {0, 0}, {40, 40}, kMagenta, "gift");
  // The icon, 64 wide and centred at 120, ends at 152; both text boxes start 16 further on, at
  // 168. This line sits above the strip's middle and the message below it.
  Text& network = label(engine_, "Network", strip, {0.0f, 0.5f}, {168 + 190, 20}, {380, 32}, 24, "", kCyan, true);
  network.align = TextAlign::Left;
  Text& message = label(engine_, "Label", strip, {0.0f, 0.5f}, {168 + 190, -18}, {380, 36}, 24,
                        std::string(kProduct) + ", zero sugar", kWhite);
  message.align = TextAlign::Left;
  Image& open = shape(engine_, "Open", strip, {1.0f, 0.5f}, {-24 - 64, 0}, {128, 60}, kCyan);
  open.cornerRadius = 30;
  label(engine_, "Label", open.object(), {0.5f, 0.5f}, {0, 0}, {120, 60}, 24, "Open", kInk, true);
  root.setActive(false);
  banner_ = &root;
  return root;
}

void AdOverlay::showFullScreen(const std::string& network, const std::string& detail, std::function<void()> closed) {
  Object& root = fullScreen_ ? *fullScreen_.get() : buildFullScreen();
  // A callback left from an earlier ad is replaced without being called.
  closed_ = std::move(closed);
  root.find("Backdrop/Network")->get<Text>()->text = detail.empty() ? network : network + " - " + detail;
  // The countdown is clamped to 0 or more, so -1 matches no value and the next setSecondsLeft
  // writes its text even if the last ad ended on the same number.
  shownSeconds_ = -1;
  // The page is reused, so the cross may still be enabled from the previous ad. This needs the
  // page to exist, hence its place after the build.
  setClosable(false);
  root.setActive(true);
}

void AdOverlay::setSecondsLeft(double seconds) {
  Object* root = fullScreen();
  if (!root) return;
  // Rounds up, so 4.2 shows 5 and "Done" appears only when the time is up; negative times clamp to
  // 0. The small subtraction keeps a value a hair above 5, such as 5.0000000001, from showing 6.
  const int whole = std::max(0, static_cast<int>(std::ceil(seconds - 1e-9)));
  // Callers may pass the time as often as they like; the text is rebuilt only when the whole
  // second changes.
  if (whole == shownSeconds_) return;
  shownSeconds_ = whole;
  root->find("Backdrop/Countdown")->get<Text>()->text = whole > 0 ? std::to_string(whole) : "Done";
}

void AdOverlay::setClosable(bool closable) {
  Object* root = fullScreen();
  if (!root) return;
  Button* close = root->find("Backdrop/Close")->get<Button>();
  close->interactable = closable;
}

// Read back from the button itself, so there is no second flag to keep in step. Without a page the
// answer is false.
bool AdOverlay::closable() const {
  Object* root = fullScreen();
  return root && root->find("Backdrop/Close")->get<Button>()->interactable;
}

void AdOverlay::hideFullScreen() {
  // Dropped without being called, so only a click on the cross reports a close.
  closed_ = nullptr;
  if (Object* root = fullScreen()) root->setActive(false);
}

bool AdOverlay::fullScreenShown() const {
  Object* root = fullScreen();
  // activeSelf is the root's own switch, the one that showFullScreen and hideFullScreen set.
  return root && root->activeSelf();
}

// Only the network's name changes from one show to the next; the other texts are fixed when the
// strip is built.
void AdOverlay::showBanner(const std::string& network) {
  Object& root = banner_ ? *banner_.get() : buildBanner();
  root.find("Banner/Network")->get<Text>()->text = network;
  root.setActive(true);
}

void AdOverlay::hideBanner() {
  if (Object* root = banner_.get()) root->setActive(false);
}

bool AdOverlay::bannerShown() const {
  // Empty before the first showBanner, which counts as not shown.
  Object* root = banner_.get();
  return root && root->activeSelf();
}

}  // namespace kelvora
