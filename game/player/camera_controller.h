#pragma once
// CameraController: a TrackFollower on the level cameras.
#include "game/player/track_follower.h"

namespace kelvora {

class CameraController : public TrackFollower {
  KELVORA_COMPONENT(CameraController)
};

}  // namespace kelvora
