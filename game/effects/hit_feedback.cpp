/*
 * Watches two running totals and moves one UI node to match. Each late frame compares the hit and
 * miss counters with the values kept from the frame before, restarts the matching flashes when one
 * has grown, then sets the node's alpha from the run flags and places it beside the projected
 * runner. When the projection fails, the node stays where it was. The remembered totals and the
 * chosen side carry over from frame to frame.
 */
#include "game/effects/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui_rect.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/run/tile_manager.h"

namespace kelvora {

namespace {

constexpr float kChestHeight = 1.2f;  // world units above the runner's feet
constexpr float kHalfBody = 0.45f;    // world units either side of its centre line

void replay(const std::vector<Object*>& signs) {
  for (Object* o : signs)
    if (auto* flash = o ? o->get<TweenAnimation>() : nullptr) flash->restart();
}

}  // namespace

void HitFeedback::onFirstFrame() {
  // Starting from the current totals keeps hits counted earlier from flashing on the first late
  // frame.
  hits_ = PlayerController::HitCounter;
  misses_ = PlayerController::MissedCounter;
}

bool HitFeedback::runnerOnScreen(glm::vec2& chest, float& halfWidth) const {
  const Camera* camera = view ? view->get<Camera>() : nullptr;
  if (!runner || !camera) return false;
  constexpr float w = InputState::kReferenceWidth, h = InputState::kReferenceHeight;
  const glm::mat4 toClip = camera->projectionMatrix(w / h) * camera->viewMatrix();
  auto project = [&](glm::vec3 p, glm::vec2& out) {
    const glm::vec4 c = toClip * glm::vec4(p, 1);
    // A point level with or behind the camera has no usable screen position; dividing by its w
    // would blow up or mirror the result.
    if (c.w <= 1e-4f) return false;
    out = {(c.x / c.w * 0.5f + 0.5f) * w, (c.y / c.w * 0.5f + 0.5f) * h};
    return true;
  };
  const glm::vec3 at = runner->position() + glm::vec3(0, kChestHeight, 0);
  glm::vec2 side;
  if (!project(at, chest) || !project(at + glm::vec3(kHalfBody, 0, 0), side)) return false;
  halfWidth = std::abs(side.x - chest.x);
  return true;
}

void HitFeedback::place(UiRect& rect) {
  glm::vec2 chest;
  float halfWidth = 0;
  if (!runnerOnScreen(chest, halfWidth)) return;
  constexpr float w = InputState::kReferenceWidth, h = InputState::kReferenceHeight;
  const glm::vec2 size = rect.size;
  const float margin = 24;  // the screen's side margin
  // With halfWidth 40, gap 24 and a node 200 wide, reach is 164, which leaves the node's near edge
  // 24 from the body.
  const float reach = halfWidth + gap + size.x / 2;  // runner's centre to the node's
  // Keep to one side while it fits, so the signs do not jump about as the runner weaves.
  const bool fitsRight = chest.x + reach + size.x / 2 <= w - margin;
  const bool fitsLeft = chest.x - reach - size.x / 2 >= margin;
  // The side changes only when the other one fits; if neither does, it stays and the clamp below
  // keeps the node inside the margins.
  if (onRight_ && !fitsRight && fitsLeft) onRight_ = false;
  if (!onRight_ && !fitsLeft && fitsRight) onRight_ = true;
  const float x = std::clamp(chest.x + (onRight_ ? reach : -reach), margin + size.x / 2, w - margin - size.x / 2);
  const float y = std::clamp(chest.y, bottomMargin + size.y / 2, h - 300);
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.offset = {x, y};
}

void HitFeedback::onLateFrame() {
  // Several hits in one frame give one replay, and a counter set back to a lower value gives none.
  if (PlayerController::HitCounter > hits_) replay(onHit);
  if (PlayerController::MissedCounter > misses_) replay(onMiss);
  hits_ = PlayerController::HitCounter;
  misses_ = PlayerController::MissedCounter;

  UiRect* rect = object().get<UiRect>();
  if (!rect) return;
  const bool running = PlayerManager::isGameStarted && !PlayerManager::gameOver && !PlayerController::GameisEnded &&
                       !TileManager::timeFinished;
  rect->alpha = running ? 1.0f : 0.0f;
  place(*rect);
}

}  // namespace kelvora
