#pragma once
// Followers: keep an object level with the runner along the track. They copy only the target's
// progress along world z, so the view neither swings when the runner steers nor dips when it
// falls. CameraController and FollowPlayer behave the same and differ only in name.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

class TrackFollower : public Component {
 public:
  Object* target = nullptr;
  glm::vec3 offset{0.0f};  // own position minus the target's at the first frame, 4 off its z

  void onFirstFrame() override;
  void onLateFrame() override;
};

class CameraController : public TrackFollower {
  KELVORA_COMPONENT(CameraController)
};

class FollowPlayer : public TrackFollower {
  KELVORA_COMPONENT(FollowPlayer)
};

}  // namespace kelvora
