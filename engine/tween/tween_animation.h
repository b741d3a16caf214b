#pragma once
// TweenAnimation: a ready-made animation placed on an object in a scene (message pop-ups,
// button pulses, sliding panels, fades, spinning icons), restartable from the beginning.
//
// The object's local position, rotation and scale when the component wakes are its rest
// values; every preset animates towards or around them. Updated in the late-frame phase with
// the Tweener (run order -100); pauses while its object is inactive.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween_playhead.h"

namespace kelvora {

class TweenAnimation : public Component {
  KELVORA_COMPONENT(TweenAnimation)

 public:
  enum class Preset {
    PopIn,    // scale 0 -> rest, back ease (a small overshoot)
    Pulse,    // scale rest -> 1.1 x rest -> rest
    SlideIn,  // local position rest + slideOffset -> rest
    Fade,     // alpha 0 -> 1
    Spin,     // rotation about local z by spinDegrees
    PanelIn,  // a panel appearing: scale 0.9 x rest -> rest with alpha 0 -> 1 (0.25 s)
    Toast,    // a message: slides in from rest + slideOffset to rest while fading in (0.25 s),
              // stays, fades out (the last 0.3 s); 2.05 s in all, so it stays 1.5 s
    Flash,    // a sign flashing up: scale 0.5 x rest -> rest over 0.1 s (a small overshoot),
              // stays, fades out from 0.5 s on; 0.75 s in all. It ends at alpha 0.
    Burst,    // a ring bursting: scale 0.4 x rest -> 1.6 x rest while fading 1 -> 0 (0.5 s)
  };
  Preset preset = Preset::PopIn;
  double duration = 0.35;      // seconds
  double delay = 0;
  bool playOnEnable = true;    // restarts whenever the object is switched on
  bool loop = false;
  bool useRealTime = false;    // menus under time scale 0 set this
  glm::vec3 slideOffset{0, -300, 0};  // local units (UI pixels on a canvas): where SlideIn starts
  float spinDegrees = 360;            // one Spin loop, counter-clockwise about z

  // Sets the preset and its usual duration (PanelIn 0.25 s, Toast 2.05 s, Flash 0.75 s,
  // Burst 0.5 s, others 0.35 s);
  // one that has already started plays again from the beginning with it.
  TweenAnimation& setPreset(Preset p);
  static double defaultDuration(Preset p);
  static constexpr double kToastIn = 0.25, kToastOut = 0.3;  // seconds of a Toast's ends
  static constexpr double kFlashIn = 0.1, kFlashFadeAt = 0.5;  // seconds into a Flash

  void restart();              // from the beginning
  bool isPlaying() const;
  // The alpha of Fade, PanelIn, Toast, Flash and Burst, 0..1 (1 for the other presets). On a UI element it is
  // the UiRect's alpha, which multiplies down the tree; on an object without a UiRect it
  // multiplies the alpha of every Image and Text on the object and below it (their alpha when
  // it first fades is the full one).
  float alpha() const { return alpha_; }

  static std::string_view presetName(Preset p);

  int runOrder() const override { return -100; }
  void onCreate() override { captureRest(); }
  void onEnable() override;
  void onLateFrame() override;
  void dumpState(nlohmann::json& out) const override;

 private:
  void captureRest();
  void captureFaded();  // the Images and Texts a Fade drives, with their full alpha
  void apply();
  void writeAlpha();

  TweenPlayhead head_;
  bool played_ = false;
  bool haveRest_ = false;
  bool haveFaded_ = false;
  glm::vec3 restPosition_{0};
  glm::quat restRotation_{1, 0, 0, 0};
  glm::vec3 restScale_{1};
  float alpha_ = 1;
  struct Faded {
    ObjectRef object;
    float imageAlpha = -1;  // < 0: no Image there
    float textAlpha = -1;
  };
  std::vector<Faded> faded_;
};

}  // namespace kelvora
