#pragma once
// RestartKinemo: loops the TweenAnimation on its own object by restarting it from the beginning
// when created and then every `tweenTime` seconds of game time (the delayed call
// "RestartTween"), for as long as the object lives.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class RestartKinemo : public Component {
  KELVORA_COMPONENT(RestartKinemo)

 public:
  float tweenTime = 0.7f;  // seconds of game time between restarts

  void onCreate() override { RestartTween(); }
  void RestartTween();

  static void bindOperations(Bindings<RestartKinemo>& b);
};

}  // namespace kelvora
