#include "content/scenes/menu_widgets.h"

#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/menus/toast.h"

namespace kelvora::content {

namespace {
constexpr float kHeaderBand = 96;
}  // namespace

Image& icon(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, float size,
            std::string sprite, Color color) {
  return uiImage(e, parent, std::move(name), anchor, offset, {size, size}, color, std::move(sprite));
}

Button& textButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   std::string label, Color fill, Color labelColor, float fontSize) {
  Object& o = uiImage(e, parent, std::move(name), anchor, offset, size, fill, "rounded").object();
  uiText(e, &o, "Label", {0.5f, 0.5f}, {0, 0}, size - glm::vec2(16, 0), std::move(label), fontSize, labelColor);
  return o.add<Button>();
}

Button& iconButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   std::string sprite, Color fill, Color iconColor) {
  Object& o = uiImage(e, parent, std::move(name), anchor, offset, size, fill, "rounded").object();
  icon(e, &o, "Icon", {0.5f, 0.5f}, {0, 0}, std::min(size.x, size.y) * 0.55f, std::move(sprite), iconColor);
  return o.add<Button>();
}

Button& touchButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 faceSize,
                    Color fill) {
  Object& o = uiNode(e, parent, std::move(name), anchor, offset, glm::max(faceSize, glm::vec2(kTouch)));
  uiImage(e, &o, "Face", {0.5f, 0.5f}, {0, 0}, faceSize, fill, "rounded");
  return o.add<Button>();
}

Button& clicks(Button& button, Events& events) {
  button.addAction(events, "Clicksound");
  return button;
}

Object& scrim(Engine& e, Object* parent, std::string name) {
  Object& o = e.createObject(std::move(name), parent);
  o.add<UiRect>().stretch();
  Image& img = o.add<Image>();
  img.color = palette::kScrim;
  img.blocksPointer = true;
  return o;
}

Object& panelCard(Engine& e, Object* parent, std::string name, glm::vec2 centre, glm::vec2 size,
                  const std::string& title) {
  Image& card = uiImage(e, parent, std::move(name), {0, 0}, centre, size, palette::kPanel, "rounded");
  card.blocksPointer = true;
  Object& c = card.object();
  Image& band = uiImage(e, &c, "Header", {0.5f, 1.0f}, {0, -kHeaderBand / 2}, {size.x, kHeaderBand}, palette::kTrack,
                        "rounded");
  uiText(e, &band.object(), "Title", {0.5f, 0.5f}, {0, 0}, {size.x - 160, kHeaderBand}, title, type::kHeading,
         palette::kWhite);
  // Opening: 0.25 s from a slightly smaller card, on real time (panels open over a frozen game).
  auto& pop = c.add<TweenAnimation>();
  pop.preset = TweenAnimation::Preset::Fade;
  pop.duration = 0.25;
  pop.useRealTime = true;
  return c;
}

Object& toast(Engine& e, Object* parent, std::string name, std::string message, Color fill, Color textColor) {
  Image& pill = uiImage(e, parent, std::move(name), {0, 0}, {360, 1000}, {600, 88}, fill, "rounded");
  Object& o = pill.object();
  uiText(e, &o, "Text", {0.5f, 0.5f}, {0, 0}, {560, 80}, std::move(message), type::kBody, textColor);
  auto& slide = o.add<TweenAnimation>();
  slide.preset = TweenAnimation::Preset::SlideIn;
  slide.slideOffset = {0, -120, 0};
  slide.duration = 0.3;
  slide.useRealTime = true;
  slide.playOnEnable = false;
  o.add<Toast>();
  o.setActive(false);
  return o;
}

Text& diamondPill(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Object** pill) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, {208, 80}, palette::kTrack, "rounded");
  Object& o = back.object();
  if (pill) *pill = &o;
  icon(e, &o, "Diamond", {0.0f, 0.5f}, {44, 0}, 48, "diamond", palette::kCyan);
  return uiText(e, &o, "TotalDiamonds", {0.0f, 0.5f}, {132, 0}, {128, 72}, "0", type::kBody, palette::kWhite);
}

void toggleSwitch(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Object** on,
                  Object** off) {
  Object& holder = uiNode(e, parent, std::move(name), anchor, offset, {128, kTouch});
  auto face = [&](const char* faceName, bool lit) -> Object& {
    Object& f = uiNode(e, &holder, faceName, {0.5f, 0.5f}, {0, 0}, {128, kTouch});
    uiImage(e, &f, "Track", {0.5f, 0.5f}, {0, 0}, {120, 60}, lit ? palette::kCyan : palette::kMuted, "rounded");
    uiImage(e, &f, "Knob", {0.5f, 0.5f}, {lit ? 30.0f : -30.0f, 0}, {48, 48}, palette::kWhite, "circle");
    f.add<Button>();
    return f;
  };
  *on = &face("On", true);
  *off = &face("Off", false);
  (*off)->setActive(false);
}

}  // namespace kelvora::content
