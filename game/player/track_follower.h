#pragma once
// TrackFollower: keeps an object level with the runner along the track. It copies only the
// target's progress along world z, so the view neither swings when the runner steers nor dips
// when it falls. CameraController and FollowPlayer are the two kinds the scenes place; they
// behave the same and differ only in name.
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

}  // namespace kelvora
