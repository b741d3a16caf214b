#pragma once
// Toggle: the look of an on/off switch: a track coloured onColor or offColor and a knob that
// sits at the track's right end when on and its left end when off, sliding between them over
// slideSeconds of real time. What it switches belongs to the game: a Button on the same
// object carries the actions, and game code shows the outcome with setOn. The dump shows
// "toggle": true or false.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class Image;
class UiRect;

class Toggle : public Component {
  KELVORA_COMPONENT(Toggle)

 public:
  Color onColor{0.18f, 0.9f, 1.0f, 1.0f};
  Color offColor{0.12f, 0.1f, 0.29f, 1.0f};
  float slideSeconds = 0.12f;
  float knobInset = 6.0f;  // reference pixels between the knob and the track's ends

  // The track (its Image is coloured) and the knob (a child of the track, moved along it).
  void setParts(Image& track, UiRect& knob);
  bool isOn() const { return on_; }
  // Shows the state; `slide` false puts the knob there at once.
  void setOn(bool on, bool slide = true);
  // 0 with the knob at the left end, 1 at the right end.
  float knobPosition() const { return knob_; }

  void onEnable() override { apply(); }
  void onLateFrame() override;
  void dumpState(nlohmann::json& out) const override;

 private:
  void apply() const;

  ObjectRef track_, knobObject_;
  bool on_ = false;
  float knob_ = 0.0f;
};

}  // namespace kelvora
