#pragma once
// Shorthands for laying out UI in scene builders: each makes a child object with a UiRect
// placed as a fixed box (anchor in parent fractions, offset and size in reference pixels),
// in the game's look: the night-neon palette, rounded buttons (radius 24) with the pressed
// and disabled looks, bold labels in a colour that reads on their button, panels (radius 32)
// with a header band over a scrim, switches, pills and toasts.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace kelvora {
class Engine;
class Object;
class Image;
class Text;
class Button;
class Slider;
class Toggle;
}  // namespace kelvora

namespace kelvora::content {

// 0xRRGGBB as a colour.
constexpr Color hexColor(uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

namespace palette {
inline constexpr Color background = hexColor(0x07061A);
inline constexpr Color track = hexColor(0x1E1A4A);
inline constexpr Color cyan = hexColor(0x2FE6FF);
inline constexpr Color magenta = hexColor(0xFF3FD0);
inline constexpr Color yellow = hexColor(0xFFD23F);
inline constexpr Color orange = hexColor(0xFF7A2F);
inline constexpr Color white = hexColor(0xF4F4FF);
inline constexpr Color panel = hexColor(0x14122A);
inline constexpr Color ink = hexColor(0x14122A);  // dark text on yellow and cyan
inline constexpr Color scrim{0.0f, 0.0f, 0.0f, 0.65f};
}  // namespace palette

inline constexpr float kButtonRadius = 24.0f;  // reference pixels
inline constexpr float kPanelRadius = 32.0f;
inline constexpr float kPanelHeader = 112.0f;  // the title band's height

// The text colour that reads on `background`: ink on light colours, white on dark ones.
Color labelColorOn(const Color& background);

Object& uiNode(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// A node filling its parent.
Object& uiFill(Engine& e, Object* parent, std::string name);
Image& uiImage(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
               Color color, std::string sprite = {});
Text& uiText(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             std::string text, float fontSize = 40, Color color = {1, 1, 1, 1});
// A square icon `size` pixels wide: one of the built-in sprites (engine/ui/image.h).
Image& uiIcon(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, float size,
              std::string sprite, Color color = palette::white);
// A rounded button (kButtonRadius) with a centred bold one-line label ("Label") in the colour
// that reads on it; pressed and disabled looks as Button has them. Returns the Button on the
// button's object.
Button& uiButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 std::string label, Color color);
// A rounded button showing a centred icon ("Icon", `iconSize` wide; 0: 55 % of the shorter
// side) instead of a label.
Button& uiIconButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     std::string sprite, Color color, float iconSize = 0);
// A horizontal slider with a dark track and a fill image.
Slider& uiSlider(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 Color fill);

// A full-screen backdrop, black at 65 %, that takes every press: put it first under a panel.
Image& uiScrim(Engine& e, Object* parent, std::string name);

// A modal panel: a scrim (the returned root, named `name`) with a centred opaque panel
// ("Panel", palette::panel, kPanelRadius) of `size` that animates in (PanelIn, real time)
// whenever the root is switched on, its title bold in a header band at its top
// ("Panel/Header/Title") and a body node below the band ("Panel/Body") for the content.
struct UiPanel {
  Object& root;
  Object& panel;
  Text& title;
  Object& body;
};
UiPanel uiPanel(Engine& e, Object* parent, std::string name, glm::vec2 size, std::string title);

// An on/off switch 128x96 (the touch area): a rounded track ("Track") with a round knob
// ("Track/Knob") at the right when on, the track in `onColor` when on. Returns the Toggle;
// the Button on the same object takes the click.
Toggle& uiToggle(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, bool on,
                 Color onColor = palette::cyan);

// A rounded pill: an icon at its left ("Icon") and a bold number or word beside it ("Value"),
// e.g. the diamond balance. Returns the value's Text.
struct UiPill {
  Image& back;
  Image& icon;
  Text& value;
};
UiPill uiPill(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
              std::string sprite, std::string value, Color iconColor = palette::cyan);

// A toast: a rounded pill with one line of text 1000 px down from the top of the reference
// screen (for a parent filling the screen; its centre at y = 280 up from the bottom) that slides in from below, stays 1.5 s and fades out each time
// it is switched on (Toast, real time). Starts switched off. Returns its Text ("Text").
Text& uiToast(Engine& e, Object* parent, std::string name, std::string text);

}  // namespace kelvora::content
