#pragma once
// Frame time as components see it. "Game time" is scaled by the time scale; "real time" is not.

namespace kelvora {

class Time {
 public:
  static constexpr double kFixedStep = 0.02;  // seconds of game time per physics step

  // Seconds of game time this frame (the fixed step while a physics step runs).
  double deltaTime() const { return inPhysicsStep_ ? kFixedStep : deltaTime_; }
  // Seconds of real time this frame, whatever the time scale.
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double fixedDeltaTime() const { return kFixedStep; }
  // Seconds of game time since the engine started.
  double gameTime() const { return gameTime_; }
  // Seconds of real time since the engine started.
  double realTime() const { return realTime_; }
  // 1 is normal speed, 0 freezes game time (and physics), real-time waits go on.
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  long long frameCount() const { return frameCount_; }
  // The part of the next fixed step already accrued but not stepped yet, 0..1: how far the
  // frame has gone past the last physics state (drawing blends the last two by it).
  double stepFraction() const {
    const double f = physicsAccumulator_ / kFixedStep;
    return f < 0 ? 0 : f > 1 ? 1 : f;
  }
  bool inPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class Engine;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double timeScale_ = 1;
  double physicsAccumulator_ = 0;
  long long frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace kelvora
