#pragma once
// ScrollView: a viewport (its own UiRect) that shows part of a taller content rect and clips
// everything below it. The vertical position is normalised: 1 shows the top of the content,
// 0 its bottom. The position is what is kept; the content's offset follows it, also when the
// content grows or shrinks. The dump shows the position as "scroll".
//
// Moving it: a drag moves the content with the pointer; past either end the content follows
// at a fraction (a rubber band) and springs back when let go. A release carries on at the
// pointer's speed over the last kVelocityWindow seconds of the drag (a finger held still
// before letting go carries nothing), slowing by exp(-inertiaDecay * t) and stopping hard at
// either end. The mouse wheel scrolls wheelStep pixels a notch. Motion counts real time, so
// lists move under a time scale of 0.
#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class UiRect;

class ScrollView : public Component {
  KELVORA_COMPONENT(ScrollView)

 public:
  static constexpr double kVelocityWindow = 0.1;  // seconds of drag that make the release speed
  float inertiaDecay = 5.0f;     // per second; a fling of v px/s travels about v / inertiaDecay px
  float wheelStep = 80.0f;       // reference pixels per wheel notch
  bool elastic = true;           // false: a drag stops hard at the ends too
  // When set, the list ends at its last entry: the content counts as tall as the lowest shown
  // child of the content reaches below its top, plus endPadding, whatever its own height says
  // (a content sized for other rows would end in blank space or cut rows off).
  bool fitToEntries = false;
  float endPadding = 0.0f;  // reference pixels below the last entry, with fitToEntries

  // The content must be a descendant; it is pinned to the top edge of the viewport, stretched
  // across its width; its height is content->size.y (reference pixels).
  void setContent(UiRect& content);
  UiRect* content() const;

  float verticalPosition() const { return position_; }
  // Clamped to 0..1; stops any motion.
  void setVerticalPosition(float position);
  // The content's height (see fitToEntries), reference pixels.
  float contentHeight() const;
  // The viewport's own height, before any scale of its parents (the content's units).
  float viewportHeight() const;

  // A drag by the pointer; positions are reference pixels, y up.
  void beginDrag(glm::vec2 pointer);
  void drag(glm::vec2 pointer);
  // Lets go: the content carries on at the release speed.
  void endDrag();
  bool dragging() const { return dragging_; }
  // Reference pixels per second of the content's motion, positive upwards (0 when resting).
  float velocity() const { return velocity_; }
  // Pixels the content is pulled past an end (positive past the bottom end).
  float overscroll() const { return overscroll_; }
  bool moving() const { return velocity_ != 0.0f || overscroll_ != 0.0f; }
  // Stops a fling where it is (a pull past an end still springs back).
  void stop();

  // Wheel notches (y > 0 away from the player scrolls towards the top); stops a fling.
  void scrollWheel(float notches);
  // Moves the content up by `pixels` (towards its bottom end), clamped to the ends.
  void scrollBy(float pixels);

  // Keeps the content's offset in step with the position (the content may have changed size).
  void layout() const;
  void onLateFrame() override;
  void onDisable() override;
  void dumpState(nlohmann::json& out) const override;

 private:
  float scrollRange() const;
  float offset() const;  // content pixels scrolled from the top, 0..scrollRange()
  void setOffset(float offset);
  void addSample(float y);
  double now() const;

  ObjectRef content_;
  float position_ = 1.0f;
  bool dragging_ = false;
  float dragStartY_ = 0.0f;
  float dragStartOffset_ = 0.0f;
  float velocity_ = 0.0f;
  float overscroll_ = 0.0f;
  struct Sample {
    double time = 0.0;
    float y = 0.0f;
  };
  std::array<Sample, 16> samples_{};  // a ring of the latest drag samples
  size_t sampleCount_ = 0;
};

}  // namespace kelvora
