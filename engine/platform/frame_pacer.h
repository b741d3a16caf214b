#pragma once
// FramePacer: keeps the windowed loop at the display's refresh where vsync does not. With
// vsync honoured the swap blocks and a frame lasts a refresh period; where the driver ignores
// it (a virtual display, a compositor that returns at once) the loop would draw as fast as it
// can and burn every core. The pacer watches how long frames take without its own waits:
// after kSwitchFrames frames in a row shorter than kFastShare of a period it starts pacing
// (each frame begins one period after the one before), and after kSwitchFrames frames in a row
// that fill the period on their own it stops again, so a working vsync is never doubled up.
//
// Pure arithmetic on times the caller measures (seconds on one steady clock): testable
// without a window; WindowedBackend sleeps until the time it returns.
namespace kelvora {

class FramePacer {
 public:
  static constexpr int kDefaultRefreshHz = 60;  // when the display does not say
  static constexpr int kSwitchFrames = 10;
  static constexpr double kFastShare = 0.75;

  // `refreshHz` <= 0: unknown, paced at kDefaultRefreshHz.
  explicit FramePacer(int refreshHz = 0) { setRefreshRate(refreshHz); }
  void setRefreshRate(int refreshHz);
  double period() const { return period_; }  // seconds
  bool pacing() const { return pacing_; }

  // A frame ran from `start` (when the loop began it, after any wait) to `end` (its swap
  // returned). Returns when the next frame should begin: `end` for at once.
  double nextFrameAt(double start, double end);

 private:
  double period_ = 1.0 / kDefaultRefreshHz;
  bool pacing_ = false;
  int streak_ = 0;        // frames in a row that argue for switching
  double scheduled_ = 0;  // when the frame just ended was due to begin (while pacing)
};

}  // namespace kelvora
