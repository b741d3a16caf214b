#pragma once
// FollowPlayer: a TrackFollower on what travels with the runner (light groups, the camera mount).
#include "game/player/track_follower.h"

namespace kelvora {

class FollowPlayer : public TrackFollower {
  KELVORA_COMPONENT(FollowPlayer)
};

}  // namespace kelvora
