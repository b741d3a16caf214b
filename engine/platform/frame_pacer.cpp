#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace kelvora {

void FramePacer::setRefreshRate(int refreshHz) {
  period_ = 1.0 / (refreshHz > 0 ? refreshHz : kDefaultRefreshHz);
}

double FramePacer::nextFrameAt(double start, double end) {
  const bool fast = end - start < kFastShare * period_;
  // A streak counts frames that disagree with the current mode.
  streak_ = fast != pacing_ ? streak_ + 1 : 0;
  if (streak_ >= kSwitchFrames) {
    pacing_ = !pacing_;
    streak_ = 0;
    scheduled_ = start;
  }
  if (!pacing_) return end;
  // One period after the last frame's due time; a frame that ran past it restarts the
  // schedule from its end rather than rushing the next ones to catch up.
  scheduled_ = std::max(scheduled_ + period_, end);
  return scheduled_;
}

}  // namespace kelvora
