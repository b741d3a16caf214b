#pragma once
// ScrollView: a viewport (its own UiRect) that shows part of a taller content rect and clips
// everything below it. The vertical position is normalised: 1 shows the top of the content,
// 0 its bottom. The position is what is kept; the content's offset follows it, also when the
// content grows or shrinks. A drag moves the content with the pointer. The dump shows the
// position as "scroll".
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class UiRect;

class ScrollView : public Component {
  KELVORA_COMPONENT(ScrollView)

 public:
  // The content must be a descendant; it is pinned to the top edge of the viewport, stretched
  // across its width; its height is content->size.y (reference pixels).
  void setContent(UiRect& content);
  UiRect* content() const;

  float verticalPosition() const { return position_; }
  // Clamped to 0..1.
  void setVerticalPosition(float position);
  float contentHeight() const;
  float viewportHeight() const;

  // A drag by the pointer; positions are reference pixels, y up.
  void beginDrag(glm::vec2 pointer);
  void drag(glm::vec2 pointer);
  void endDrag() { dragging_ = false; }
  bool dragging() const { return dragging_; }

  // Keeps the content's offset in step with the position (the content may have changed size).
  void layout() const;
  void onLateFrame() override { layout(); }
  void dumpState(nlohmann::json& out) const override;

 private:
  float scrollRange() const;

  ObjectRef content_;
  float position_ = 1.0f;
  bool dragging_ = false;
  float dragStartY_ = 0.0f;
  float dragStartOffset_ = 0.0f;
};

}  // namespace kelvora
