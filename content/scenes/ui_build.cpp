#include "content/scenes/ui_build.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora::content {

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

Button& uiButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 std::string label, Color color) {
  Image& back = uiImage(e, parent, std::move(name), anchor, offset, size, color, "rounded");
  Object& o = back.object();
  uiText(e, &o, "Label", {0.5f, 0.5f}, {0, 0}, size, std::move(label), size.y * 0.45f);
  return o.add<Button>();
}

Slider& uiSlider(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 Color fill) {
  Image& track = uiImage(e, parent, std::move(name), anchor, offset, size, {0.08f, 0.08f, 0.16f, 0.85f}, "rounded");
  Object& o = track.object();
  Image& f = uiImage(e, &o, "Fill", {0.5f, 0.5f}, {0, 0}, size - glm::vec2(8, 8), fill, "rounded");
  f.fillMethod = FillMethod::Horizontal;
  auto& s = o.add<Slider>();
  s.setFill(f);
  return s;
}

}  // namespace kelvora::content
