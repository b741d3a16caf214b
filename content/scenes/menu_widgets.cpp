/*
 * Builds the widgets the menu screens share, each a small tree of objects under the parent it is
 * given. A builder places a root image or node through the ui_build helpers, hangs labels and
 * icons on it, and returns the part callers go on to use: the button to bind, the text to update
 * or the object to show and hide. Nothing is kept here between calls, so state such as a balance
 * or a toggle's side belongs to the caller. Buttons come back with no actions; the caller passes
 * them through the click binder first, then adds its own. Panels animate on being switched on,
 * toasts only on a restart.
 */
#include "content/scenes/menu_widgets.h"

#include <string>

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
// The band lies inside the card's own box, so a panel's content has to stay below its top 96 px.
constexpr float kHeaderBand = 96;
constexpr float kToastY = 280;  // the pill's centre, pixels up from the bottom: 1000 down from the top
constexpr glm::vec2 kToastSize{600, 88};
}  // namespace

Image& icon(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, float size,
            std::string sprite, Color color) {
  return uiImage(e, parent, std::move(name), anchor, offset, {size, size}, color, std::move(sprite));
}

Button& textButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   std::string label, Color fill, Color labelColor, float fontSize) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, size, fill, "rounded");
  back.cornerRadius = kButtonRadius;
  Object& o = back.object();
  // The label keeps 12 px free at either side: a 104 px wide button leaves 80 px for text. The
  // song cards find this child by the name "Label" to change its font size, so the name has to
  // stay.
  Text& t = uiText(e, &o, "Label", {0.5f, 0.5f}, {0, 0}, size - glm::vec2(24, 0), std::move(label), fontSize,
                   labelColor);
  t.bold = true;
  t.singleLine = true;
  return o.add<Button>();
}

Button& iconButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   std::string sprite, Color fill, Color iconColor) {
  Object& o = uiImage(e, parent, std::move(name), anchor, offset, size, fill, "rounded").object();
  // Sized by the shorter side so the icon fits a button of any proportions: 96x96 gives 52.8 px.
  icon(e, &o, "Icon", {0.5f, 0.5f}, {0, 0}, std::min(size.x, size.y) * 0.55f, std::move(sprite), iconColor);
  return o.add<Button>();
}

Button& touchButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 faceSize,
                    Color fill) {
  // The maximum is taken per axis: a 60x120 face gets a 96x120 touch area. The button sits on this
  // outer node, not on the face.
  Object& o = uiNode(e, parent, std::move(name), anchor, offset, glm::max(faceSize, glm::vec2(kTouch)));
  uiImage(e, &o, "Face", {0.5f, 0.5f}, {0, 0}, faceSize, fill, "rounded");
  return o.add<Button>();
}

Button& clicks(Button& button, Events& events) {
  // Call this once per button, before its other actions. Code that rebinds a button clears its
  // actions first, as the main menu does for the privacy policy.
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

// `centre` is measured from the parent's bottom-left corner, not from its middle.
Object& panelCard(Engine& e, Object* parent, std::string name, glm::vec2 centre, glm::vec2 size,
                  const std::string& title) {
  Image& card = uiImage(e, parent, std::move(name), {0, 0}, centre, size, palette::kPanel, "rounded");
  card.cornerRadius = kPanelRadius;
  // Presses on bare parts of the card stop here instead of reaching what lies behind the panel.
  card.blocksPointer = true;
  Object& c = card.object();
  // The band: rounded like the card at the top, square where it meets the body.
  Image& band = uiImage(e, &c, "Header", {0.5f, 1.0f}, {0, -kHeaderBand / 2}, {size.x, kHeaderBand}, palette::kTrack,
                        "rounded");
  band.cornerRadius = kPanelRadius;
  // Covers the band's lowest 32 px at full width, filling in the two rounded bottom corners.
  uiImage(e, &band.object(), "Square", {0.5f, 0.0f}, {0, kPanelRadius / 2}, {size.x, kPanelRadius}, palette::kTrack);
  // Wide enough for the title; a close cross at the band's right end leaves short titles room.
  Text& t = uiText(e, &band.object(), "Title", {0.5f, 0.5f}, {0, 0}, {size.x - 64, kHeaderBand}, title,
                   type::kHeading, palette::kWhite);
  t.bold = true;
  t.singleLine = true;
  // Opening on real time: panels open over a frozen game.
  c.add<TweenAnimation>().setPreset(TweenAnimation::Preset::PanelIn).useRealTime = true;
  return c;
}

Object& toast(Engine& e, Object* parent, std::string name, std::string message, Color fill, Color textColor) {
  Image& pill = uiImage(e, parent, std::move(name), {0.5f, 0}, {0, kToastY}, kToastSize, fill, "rounded");
  // Half the height, 44 px, makes both ends full half circles.
  pill.cornerRadius = kToastSize.y / 2;
  pill.outlineWidth = 2;
  pill.outlineColor = {1, 1, 1, 0.25f};
  Object& o = pill.object();
  Text& t = uiText(e, &o, "Text", {0.5f, 0.5f}, {0, 0}, kToastSize - glm::vec2(48, 0), std::move(message), type::kBody,
                   textColor);
  t.singleLine = true;
  // Slides in, stays 1.5 s, fades: the whole show is the animation, so the toast goes as it ends.
  auto& show = o.add<TweenAnimation>().setPreset(TweenAnimation::Preset::Toast);
  show.slideOffset = {0, -80, 0};
  show.useRealTime = true;
  // Switching the toast on is not enough: the caller also restarts its animation, as the share
  // button does.
  show.playOnEnable = false;
  o.add<Toast>().holdSeconds = 0;
  o.setActive(false);
  return o;
}

Text& glowingName(Engine& e, Object& parent, std::string text, float size, glm::vec2 box) {
  // Halo layers from wide and faint to narrow and brighter, then the letters.
  const float widths[] = {14, 9, 5};
  const float alphas[] = {0.08f, 0.14f, 0.25f};
  // Each layer copies `text`; it is moved only into the letters after the loop, since an earlier
  // move could leave later layers blank.
  for (int k = 0; k < 3; ++k) {
    Text& halo = uiText(e, &parent, "Glow" + std::to_string(k), {0.5f, 0.5f}, {0, 0}, box, text, size,
                        hexColor(0xFF3FD0, alphas[k]));
    halo.bold = true;
    halo.outlineWidth = widths[k];
    halo.outlineColor = hexColor(0xFF3FD0, alphas[k]);
  }
  Text& name = uiText(e, &parent, "Name", {0.5f, 0.5f}, {0, 0}, box, std::move(text), size, palette::kCyan);
  name.bold = true;
  // Scales with the letters: at size 96 the shadow falls 4 px right and 4 px down.
  name.shadowOffset = glm::vec2(size / 24, -size / 24);
  name.shadowColor = palette::kMagenta;
  return name;
}

Text& diamondPill(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Object** pill) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, {208, 80}, palette::kTrack, "rounded");
  Object& o = back.object();
  // The function returns the number, so this is how a caller gets the pill itself; null skips it.
  if (pill) *pill = &o;
  back.cornerRadius = 40;
  // The main menu looks this icon up as "DiamondPanel/Diamond" for the gift box, so its name is
  // part of the contract.
  icon(e, &o, "Diamond", {0.0f, 0.5f}, {44, 0}, 48, "diamond", palette::kCyan);
  // The number starts just after the icon, so a short balance does not float off on its own.
  Text& number = uiText(e, &o, "TotalDiamonds", {0.0f, 0.5f}, {80 + 56, 0}, {112, 72}, "0", type::kBody + 4,
                        palette::kWhite);
  number.align = TextAlign::Left;
  number.bold = true;
  number.singleLine = true;
  return number;
}

// Both `on` and `off` must point to real pointers, as they are written unchecked. The switch
// starts with "On" showing, whatever the setting's value.
void toggleSwitch(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Object** on,
                  Object** off) {
  Object& holder = uiNode(e, parent, std::move(name), anchor, offset, {128, kTouch});
  auto face = [&](const char* faceName, bool lit) -> Object& {
    Object& f = uiNode(e, &holder, faceName, {0.5f, 0.5f}, {0, 0}, {128, kTouch});
    uiImage(e, &f, "Track", {0.5f, 0.5f}, {0, 0}, {120, 60}, lit ? palette::kCyan : palette::kMuted, "rounded")
        .cornerRadius = 30;
    // At 30 px off centre the 48 px knob ends 54 px out, 6 px inside the 120 px track, matching
    // the gap above and below.
    uiImage(e, &f, "Knob", {0.5f, 0.5f}, {lit ? 30.0f : -30.0f, 0}, {48, 48}, palette::kWhite, "circle");
    // Each face has its own button, so the caller binds both, one for each direction of the
    // switch.
    f.add<Button>();
    return f;
  };
  *on = &face("On", true);
  *off = &face("Off", false);
  (*off)->setActive(false);
}

}  // namespace kelvora::content
