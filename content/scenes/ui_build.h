#pragma once
// Shorthands for laying out UI in scene builders: each makes a child object with a UiRect
// placed as a fixed box (anchor in parent fractions, offset and size in reference pixels).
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
}

namespace kelvora::content {

Object& uiNode(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// A node filling its parent.
Object& uiFill(Engine& e, Object* parent, std::string name);
Image& uiImage(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
               Color color, std::string sprite = {});
Text& uiText(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             std::string text, float fontSize = 40, Color color = {1, 1, 1, 1});
// A rounded button with a centred label; returns the Button on the button's object.
Button& uiButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 std::string label, Color color);
// A horizontal slider with a dark track and a fill image.
Slider& uiSlider(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 Color fill);

}  // namespace kelvora::content
