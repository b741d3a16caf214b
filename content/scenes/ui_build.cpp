/*
 * Assembles UI objects in layers: uiNode and uiFill create an object with its rectangle, uiImage
 * and uiText add one visible component to such a node, and the larger widgets nest these. Objects
 * are created through the engine, and the functions return references to them or their components,
 * so callers can adjust a widget after it is built. Decorated widgets derive their inner sizes
 * from the size passed in, while switches and toasts have fixed ones. Offsets are measured from
 * the anchor to the box's centre, with y pointing up.
 */
#include "content/scenes/ui_build.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace kelvora::content {

// Weighs green most and blue least, as the eye does, and ignores alpha. Orange (0xFF7A2F) comes to
// about 0.57 and gets ink; magenta (0xFF3FD0) comes to about 0.45 and gets white.
Color labelColorOn(const Color& background) {
  const float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
  return luminance > 0.5f ? palette::ink : palette::white;
}

Object& uiNode(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  Object& o = e.createObject(std::move(name), parent);
  o.add<UiRect>().place(anchor, offset, size);
  return o;
}

Object& uiFill(Engine& e, Object* parent, std::string name) {
  Object& o = e.createObject(std::move(name), parent);
  o.add<UiRect>().stretch();
  return o;
}

Image& uiImage(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
               Color color, std::string sprite) {
  Object& o = uiNode(e, parent, std::move(name), anchor, offset, size);
  auto& img = o.add<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Text& uiText(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             std::string text, float fontSize, Color color) {
  Object& o = uiNode(e, parent, std::move(name), anchor, offset, size);
  auto& t = o.add<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Image& uiIcon(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, float size,
              std::string sprite, Color color) {
  return uiImage(e, parent, std::move(name), anchor, offset, {size, size}, color, std::move(sprite));
}

// The label is a child of the background image, and the Button goes on the image's own object, so
// moving or hiding that object takes the whole widget along.
Button& uiButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 std::string label, Color color) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, size, color, "rounded");
  back.cornerRadius = kButtonRadius;
  Object& o = back.object();
  // The label box stops 12 px short of each side. Its font is 45 % of the height up to 40: a 60 px
  // button gets 27, a 96 px one would get 43.2 and is held at 40.
  Text& t = uiText(e, &o, "Label", {0.5f, 0.5f}, {0, 0}, size - glm::vec2(24, 0), std::move(label),
                   std::min(size.y * 0.45f, 40.0f), labelColorOn(color));
  t.bold = true;
  t.singleLine = true;
  return o.add<Button>();
}

Button& uiIconButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     std::string sprite, Color color, float iconSize) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, size, color, "rounded");
  back.cornerRadius = kButtonRadius;
  Object& o = back.object();
  // Zero or a negative `iconSize` selects the derived size; a 96x96 button then gets an icon of
  // 52.8 px.
  const float icon = iconSize > 0 ? iconSize : 0.55f * std::min(size.x, size.y);
  uiIcon(e, &o, "Icon", {0.5f, 0.5f}, {0, 0}, icon, std::move(sprite), labelColorOn(color));
  return o.add<Button>();
}

Slider& uiSlider(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 Color fill) {
  Image& track = uiImage(e, parent, std::move(name), anchor, offset, size, {0.08f, 0.08f, 0.16f, 0.85f}, "rounded");
  track.cornerRadius = size.y * 0.5f;
  Object& o = track.object();
  // The fill is inset 4 px on every side, and its radius shrinks to match so the ends stay
  // concentric: a 40 px track has radius 20, its 32 px fill 16.
  Image& f = uiImage(e, &o, "Fill", {0.5f, 0.5f}, {0, 0}, size - glm::vec2(8, 8), fill, "rounded");
  f.cornerRadius = (size.y - 8) * 0.5f;
  f.fillMethod = FillMethod::Horizontal;
  auto& s = o.add<Slider>();
  // The slider is handed the fill image it drives, which is already set to fill horizontally.
  s.setFill(f);
  return s;
}

Image& uiScrim(Engine& e, Object* parent, std::string name) {
  Object& o = uiFill(e, parent, std::move(name));
  Image& img = o.add<Image>();
  img.color = palette::scrim;
  // Takes presses that would otherwise reach the UI behind.
  img.blocksPointer = true;
  return img;
}

UiPanel uiPanel(Engine& e, Object* parent, std::string name, glm::vec2 size, std::string title) {
  Object& root = uiScrim(e, parent, std::move(name)).object();
  Image& panel = uiImage(e, &root, "Panel", {0.5f, 0.5f}, {0, 0}, size, palette::panel, "rounded");
  panel.cornerRadius = kPanelRadius;
  // The panel blocks presses as well, so a tap on its empty areas stops at the panel instead of
  // falling to the scrim.
  panel.blocksPointer = true;
  auto& in = panel.object().add<TweenAnimation>().setPreset(TweenAnimation::Preset::PanelIn);
  // Real time keeps the entrance independent of the game's own clock, for instance while play is
  // paused.
  in.useRealTime = true;
  // The band: rounded like the panel at the top, square where it meets the body.
  Image& header = uiImage(e, &panel.object(), "Header", {0.5f, 1.0f}, {0, -kPanelHeader * 0.5f},
                          {size.x, kPanelHeader}, palette::track, "rounded");
  header.cornerRadius = kPanelRadius;
  // Covers the header's lower 32 px, exactly the corner radius, to hide its rounded bottom
  // corners. Anchored at the bottom edge, its centre is half its height up.
  uiImage(e, &header.object(), "Square", {0.5f, 0.0f}, {0, kPanelRadius * 0.5f}, {size.x, kPanelRadius},
          palette::track);
  Text& t = uiText(e, &header.object(), "Title", {0.5f, 0.5f}, {0, 0}, {size.x - 64, kPanelHeader}, std::move(title),
                   44, palette::white);
  t.bold = true;
  t.singleLine = true;
  Object& body = e.createObject("Body", &panel.object());
  UiRect& br = body.add<UiRect>().stretch();
  // On a stretched rectangle the size is a difference from the parent's, so the body is one header
  // shorter. Moving its centre down by half a header keeps its bottom on the panel's: in a 600 px
  // panel it covers 112 to 600 from the top.
  br.size.y = -kPanelHeader;
  br.offset.y = -kPanelHeader * 0.5f;
  // UiPanel holds references, so it can be used only while these objects exist, and it can't be
  // reassigned.
  return {root, panel.object(), t, body};
}

Toggle& uiToggle(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, bool on,
                 Color onColor) {
  // The root is larger than the 112x60 track, so presses just outside the drawn switch still
  // count.
  Object& root = uiNode(e, parent, std::move(name), anchor, offset, {128, 96});
  Image& track = uiImage(e, &root, "Track", {0.5f, 0.5f}, {0, 0}, {112, 60}, palette::track, "rounded");
  track.cornerRadius = 30;
  Image& knob = uiImage(e, &track.object(), "Knob", {0.0f, 0.5f}, {0, 0}, {48, 48}, palette::white, "circle");
  root.add<Button>();
  Toggle& toggle = root.add<Toggle>();
  toggle.onColor = onColor;
  toggle.offColor = palette::track;
  // The colours and parts are set before setOn, so the Toggle has all it needs when it applies the
  // starting state. The knob was created at the track's left edge whatever `on` is.
  toggle.setParts(track, *knob.object().get<UiRect>());
  toggle.setOn(on, false);
  return toggle;
}

UiPill uiPill(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
              std::string sprite, std::string value, Color iconColor) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, size, palette::track, "rounded");
  back.cornerRadius = size.y * 0.5f;
  // All measures scale with the height. For a 240x80 pill the icon is 49.6 px, the padding 24 and
  // the text starts at 85.6; the text box runs to 216, so it is 130.4 wide and centred at 150.8.
  // The pill must be wider than `textLeft` + `pad`, or the text box's width turns negative.
  const float icon = size.y * 0.62f;
  const float pad = size.y * 0.3f;
  Image& i = uiIcon(e, &back.object(), "Icon", {0.0f, 0.5f}, {pad + icon * 0.5f, 0}, icon, std::move(sprite), iconColor);
  const float textLeft = pad + icon + 12;
  Text& t = uiText(e, &back.object(), "Value", {0.0f, 0.5f}, {(textLeft + size.x - pad) * 0.5f, 0},
                   {size.x - pad - textLeft, size.y}, std::move(value), size.y * 0.5f, palette::white);
  t.bold = true;
  t.singleLine = true;
  return {back, i, t};
}

// The returned Text sits on a child of the pill. It is the pill's object that is switched off
// below, so showing the toast means activating that parent, not the Text's own object.
Text& uiToast(Engine& e, Object* parent, std::string name, std::string text) {
  // 1000 px down from the top of the screen (y up here).
  Image& pill = uiImage(e, parent, std::move(name), {0.5f, 0.0f}, {0, 1280 - 1000}, {600, 88}, palette::track,
                        "rounded");
  // Half of the 88 px height, which makes the ends full semicircles.
  pill.cornerRadius = 44;
  pill.outlineWidth = 2;
  pill.outlineColor = hexColor(0x2FE6FF, 0.6f);
  Text& t = uiText(e, &pill.object(), "Text", {0.5f, 0.5f}, {0, 0}, {560, 88}, std::move(text), 32, palette::white);
  t.singleLine = true;
  auto& show = pill.object().add<TweenAnimation>().setPreset(TweenAnimation::Preset::Toast);
  show.useRealTime = true;
  // The slide is offset 80 px downward, so the pill's centre travels between 200 and 280 above the
  // bottom.
  show.slideOffset = {0, -80, 0};
  pill.object().setActive(false);
  return t;
}

}  // namespace kelvora::content
