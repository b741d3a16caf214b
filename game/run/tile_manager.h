#pragma once
// TileManager: the level controller of a level scene (track of tiles, level clock, thresholds).
#include "engine/core/component.h"

namespace kelvora {

class TileManager : public Component {
  KELVORA_COMPONENT(TileManager)

 public:
  // --- run state (process-wide) ---
  static inline bool gameOver = false;          // a fall's sequence ran out: revive checks run
  static inline bool ReviveEligible = false;    // the revive panel may open (once per fall)
  static inline bool StopTime = false;          // pulse: hold the clock, pause the level song
  static inline bool timeFinished = false;      // the level clock stopped below 1 s
  static inline bool RevinProgress = false;     // a revival is under way: no random tiles
  static inline bool firstColorChange = false;  // A*0.25 < R < A*0.5
  static inline bool secondColorChange = false; // 0 < R < A*0.25
  static inline bool firstcurve = false;
  static inline bool secondCurve = false;
  static inline bool thirdCurve = false;
  static inline bool fourthCurve = false;
  static inline bool firstcurveController = false;
  static inline bool secondCurveCOntroller = false;
  static inline bool thirdCurveController = false;
  static inline bool fourthCurveController = false;
};

}  // namespace kelvora
