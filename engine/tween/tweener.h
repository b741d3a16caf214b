#pragma once
// Tweener: the component that runs the tweens of its object (created by the Tween functions in
// tween.h; game code rarely touches it). Storage is a vector of slots reused from tween to
// tween, so running tweens allocate nothing per frame.
//
// Frame phase: the late-frame hooks, ahead of other components (run order -100), so followers
// and cameras that move in onLateFrame see this frame's tweened transforms. Tweens on an
// inactive object pause with it. Each slot counts scaled game time unless it asked for real time.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace kelvora {

class Tweener : public Component {
  KELVORA_COMPONENT(Tweener)

 public:
  enum class Channel { LocalPosition, WorldPosition, RotationTo, RotationBy, Scale, Value };

  struct Motion {
    Channel channel = Channel::LocalPosition;
    bool hasFrom = false;
    glm::vec3 from{0}, to{0};  // positions, scales, or the euler target (degrees) of RotationTo
    glm::vec3 axis{0, 0, 1};   // RotationBy
    float degrees = 0;         // RotationBy
    std::function<void(float)> set;  // Value (from.x -> to.x)
  };

  int runOrder() const override { return -100; }
  void onLateFrame() override;

  uint32_t start(Motion motion, TweenDef def);
  bool kill(uint32_t serial, bool complete);
  int killAll(bool complete);
  bool isPlaying(uint32_t serial) const;
  int playingCount() const;

 private:
  // The fields a running slot reads every frame come first, so that they share a cache line
  // or two (a level runs dozens of tweeners at once).
  struct Slot {
    uint32_t serial = 0;  // 0: free
    bool begun = false;   // start values captured
    bool realTime = false;
    long long startFrame = 0;
    TweenPlayhead head;
    glm::quat qFrom{1, 0, 0, 0};
    float turn = 0;                    // RotationTo: qTo as one turn (radians) about turnAxis
    glm::vec3 turnAxis{0, 0, 1};
    Motion motion;
    glm::quat qTo{1, 0, 0, 0};
    std::function<void()> onComplete;
  };
  void begin(Slot& s);
  void apply(Slot& s);
  void finish(size_t index, bool runCallback);

  std::vector<Slot> slots_;
  uint32_t nextSerial_ = 1;
};

}  // namespace kelvora
