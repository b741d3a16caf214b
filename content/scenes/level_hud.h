#pragma once
// A level's in-run interface on the gameplay canvas ("Canvas/GamePanel"), laid out on the
// 720x1280 reference screen (pixels, y up) under the 80 px safe area:
//   Progress      the song's progress bar across the top (96..120 px from the top); it fills
//                 from the left as the clock runs, with a star slot at each point where a star
//                 lights (30 %, 65 % and the end) and the lit stars (Star1..Star3) over them
//   Score         the score, centred under the bar, 72 bold with a dark outline
//   StartingText  the start hint: "Tap to start" and a hand that shows the drag to steer
//   Feedback      "Perfect!", the combo ("x12") and "Missed" beside the runner (HitFeedback)
// The pause button at the top right is the pause panel's (pause_panel.h).
namespace kelvora {
class Engine;
class Object;
class PlayerController;
class TileManager;
}  // namespace kelvora

namespace kelvora::content {

// The panel, the bar with its stars and the start hint; sets the controller's fields for them.
void buildHud(Engine& e, Object& canvas, TileManager& tm);
// The score and the hit feedback, on the panel buildHud made; `view` is the camera object that
// draws the run. Sets the runner controller's fields for them.
void buildFeedback(Engine& e, Object& canvas, PlayerController& pc, Object& runner, Object& view);

}  // namespace kelvora::content
