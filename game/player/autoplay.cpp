#include "game/player/autoplay.h"

// How a finger steers (player_movement.h): in each physics step whose first touch is Moved with
// a horizontal movement dx ≠ 0 pixels, the runner at x goes the fraction
//   f = steeringRate(TestingSpeed, dt)    (dt = 0.02 s, about 0.08 at the starting speed)
// of the way toward steeringTarget: x ± (|dx| + the dead pixels), clamped to ±mapWidth (W). So
// one step can move it to anywhere in [x − f (W + x), x + f (W − x)] except the gap of
// ± f × kSteeringDeadPixels around x, and a movement of m needs steeringPixelsFor(m, f) pixels,
// measured from the last Moved sample the runner saw (PlayerMovement::initTouch).
//
// The planner looks kHorizon physics steps ahead, at the runner's z after each step, and
// gives every step a band of allowed x: the whole track, minus each hurdle or fall volume the
// runner's capsule would touch there, narrowed to the middle of a cube's hit volume where it
// goes for the cube (the "Combo_1" volume is the cube's own box: the capsule meets it within
// its half-width plus the runner's radius of the cube's centre; the planner keeps the runner's
// centre over the cube, so a pass always breaks it squarely). A backward pass
// turns the bands into the set of x from which every later band can still be reached
// (intervals, as the reachable set of an interval is an interval). Cubes are taken in order
// along the track and kept only while the whole tube stays reachable, so a cube never costs a
// fall, and where two cubes cannot both be reached the earlier one wins. Each frame the runner
// then moves as far toward the middle of the next cube as the first step of the tube
// allows (toward its side nearest the cube after, when there is one).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/run/player_manager.h"
#include "game/run/tile_manager.h"

namespace kelvora {

namespace {

constexpr int kHorizon = 64;          // physics steps looked ahead
constexpr int kMaxHits = 24;          // cubes considered at once
constexpr float kBlockMargin = 0.12f; // world units kept clear of hurdles and edges
constexpr float kBlockZMargin = 0.1f; // world units added to a block's reach along z
constexpr float kHitMargin = 0.05f;   // world units kept inside a hit volume's own width
constexpr float kSlack = 0.004f;      // world units a plan may fall short by (rounding)
constexpr float kWander = 180;        // pixels from home before a resting finger is lifted

struct Band {
  float lo, hi;
  bool empty() const { return lo > hi; }
};
using Bands = std::array<Band, kHorizon + 1>;  // index k: after k steps (0 is now)

struct Hit {
  uint64_t id;
  float z;          // where along the track, for ordering
  Band x;           // the clean middle
  int first, last;  // steps in which the capsule meets the hit volume
};

// The world box of a collider, in x and z.
struct Box {
  float x0, x1, z0, z1;
};
Box worldBox(const Collider& c) {
  const WorldShape s = c.worldShape();
  const glm::mat3 r = glm::mat3_cast(s.rotation);
  glm::vec3 e(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(r[j][i]) * s.halfExtents[j];
  return {s.centre.x - e.x, s.centre.x + e.x, s.centre.z - e.z, s.centre.z + e.z};
}

// Removes the open interval (a, b) from a band; a hurdle across the middle keeps the wider side.
void cut(Band& band, float a, float b) {
  if (b <= band.lo || a >= band.hi) return;
  if (a <= band.lo && b >= band.hi) {
    band = {1, -1};
  } else if (a <= band.lo) {
    band.lo = b;
  } else if (b >= band.hi) {
    band.hi = a;
  } else if (a - band.lo >= band.hi - b) {
    band.hi = a;
  } else {
    band.lo = b;
  }
}

class Tube {
 public:
  Tube(float x0, float f, float width) : x0_(x0), f_(std::min(f, 0.9f)), w_(width) {}

  Band reach(float x) const { return {x * (1 - f_) - w_ * f_, x * (1 - f_) + w_ * f_}; }

  // Fills `out` with the x at each step from which every later band stays reachable; false
  // when some step has none or the first is out of reach from now.
  bool solve(const Bands& allowed, Bands& out) const {
    out[kHorizon] = allowed[kHorizon];
    if (out[kHorizon].empty()) return false;
    return solveBelow(allowed, out, kHorizon - 1);
  }

  // The same where `allowed` differs only in steps first..top from bands whose tube is
  // `solved`: the steps after top are taken from there (each step's x depends only on its band
  // and the step after), and so are the steps before first from the one whose next step came
  // out as in `solved` again.
  bool resolve(const Bands& allowed, const Bands& solved, Bands& out, int first, int top) const {
    if (top >= kHorizon) {
      out[kHorizon] = allowed[kHorizon];
      if (out[kHorizon].empty()) return false;
      top = kHorizon - 1;
    } else {
      std::copy(solved.begin() + top + 1, solved.end(), out.begin() + top + 1);
    }
    return solveBelow(allowed, out, top, &solved, first);
  }

  float f() const { return f_; }

 private:
  static bool sameBand(const Band& a, const Band& b) { return std::memcmp(&a, &b, sizeof(Band)) == 0; }

  bool solveBelow(const Bands& allowed, Bands& out, int top, const Bands* solved = nullptr, int first = 0) const {
    for (int k = top; k >= 1; --k) {
      if (solved && k < first && sameBand(out[k + 1], (*solved)[k + 1])) {
        std::copy(solved->begin() + 1, solved->begin() + k + 1, out.begin() + 1);
        break;
      }
      const Band& next = out[k + 1];
      Band b = allowed[k];
      b.lo = std::max({b.lo, (next.lo - w_ * f_) / (1 - f_), -w_});
      b.hi = std::min({b.hi, (next.hi + w_ * f_) / (1 - f_), w_});
      if (b.hi < b.lo - kSlack) return false;
      out[k] = b.empty() ? Band{(b.lo + b.hi) / 2, (b.lo + b.hi) / 2} : b;
    }
    const Band now = reach(x0_);
    return !(now.hi < out[1].lo - kSlack || now.lo > out[1].hi + kSlack);
  }

  float x0_, f_, w_;
};

// The move toward `aim` that the first step allows: within reach of `tube` and inside `next`.
// Moves below f × kSteeringDeadPixels cannot be made: hold instead when that is safe,
// or take the least possible move.
float moveToward(const Tube& tube, float x0, float f, const Band& next, float aim) {
  const Band now = tube.reach(x0);
  const float target = std::clamp(aim, std::max(now.lo, next.lo), std::min(now.hi, next.hi));
  float move = target - x0;
  const float least = kSteeringDeadPixels * f;
  if (std::abs(move) < least) {
    const bool inside = x0 >= next.lo && x0 <= next.hi;
    if (inside && std::abs(move) < 0.5f * least) return 0;
    const float nudge = move < 0 ? -least * 1.02f : least * 1.02f;
    if (inside && (x0 + nudge < next.lo || x0 + nudge > next.hi)) return 0;
    move = nudge;
  }
  return move;
}

bool isBlock(const Object& o) { return o.hasTag("Stop") || o.hasTag("FallingSide") || o.hasTag("FallingSideRight"); }

}  // namespace

void Autoplay::collectParts(Object& o, std::vector<TrackPart>& out) {
  const bool block = isBlock(o);
  if (block || o.hasTag("Combo_1"))
    if (const Collider* c = o.get<Collider>()) out.push_back({&o, o.id(), c, block});
  for (Object* child : o.children()) collectParts(*child, out);
}

Autoplay::Autoplay(Engine& engine, float skill) : engine_(engine), skill_(std::clamp(skill, 0.0f, 1.0f)) {
  tiles_.resize(16);
  for (TileParts& t : tiles_) t.parts.reserve(64);
  candidates_.reserve(256);
  engine_.addSystem(this);
}

Autoplay::~Autoplay() { engine_.removeSystem(this); }

std::unique_ptr<Autoplay> installAutoplay(Engine& engine, float skill) {
  return std::make_unique<Autoplay>(engine, skill);
}

void Autoplay::sceneLoaded(Engine&) {
  runnerObject_ = {};
  tileManagerObject_ = {};
  for (TileParts& t : tiles_) t.tileId = 0;
  framesInScene_ = 0;
  tapCooldown_ = 0;
  fingerDown_ = false;  // a new scene's runner has seen no touch
  finger_ = kHome;
  decisions_.fill({});
}

PlayerMovement* Autoplay::runner() {
  if (Object* o = runnerObject_.get())
    if (auto* pm = o->get<PlayerMovement>()) return pm;
  // Looked up again only now and then: most scenes have no runner.
  if (framesInScene_ % 30 != 1) return nullptr;
  PlayerMovement* pm = engine_.findFirst<PlayerMovement>();
  runnerObject_ = pm ? &pm->object() : nullptr;
  return pm;
}

TileManager* Autoplay::tileManager() {
  if (Object* o = tileManagerObject_.get())
    if (auto* tm = o->get<TileManager>()) return tm;
  if (framesInScene_ % 30 != 1) return nullptr;
  TileManager* tm = engine_.findFirst<TileManager>();
  tileManagerObject_ = tm ? &tm->object() : nullptr;
  return tm;
}

void Autoplay::gatherTrack(const TileManager& tm) {
  for (TileParts& t : tiles_) t.seen = false;
  candidates_.clear();
  auto visit = [this](const ObjectRef& ref) {
    Object* tile = ref.get();
    if (!tile) return;
    TileParts* entry = nullptr;
    for (TileParts& t : tiles_)
      if (t.tileId == tile->id()) entry = &t;
    if (!entry) {
      for (TileParts& t : tiles_)
        if (t.tileId == 0) {
          entry = &t;
          break;
        }
      if (!entry) entry = &tiles_.emplace_back();
      entry->tileId = tile->id();
      entry->parts.clear();
      collectParts(*tile, entry->parts);
    }
    if (entry->seen) return;  // held twice
    entry->seen = true;
    if (tile->position() != entry->position || tile->rotation() != entry->rotation || tile->lossyScale() != entry->scale) {
      entry->position = tile->position();
      entry->rotation = tile->rotation();
      entry->scale = tile->lossyScale();
      for (TrackPart& part : entry->parts) part.boxKnown = false;
    }
    for (TrackPart& part : entry->parts) candidates_.push_back(&part);
  };
  for (const ObjectRef& t : tm.activeTiles) visit(t);
  for (const ObjectRef* t : {&tm.Tile_1, &tm.Tile_2, &tm.Tile_3, &tm.Tile_4, &tm.Tile_5, &tm.Tile_6}) visit(*t);
  for (TileParts& t : tiles_)
    if (!t.seen) t.tileId = 0;  // gone from the track
  // In creation order, as a walk over every object would meet them (tiles mostly come so).
  auto older = [](const TrackPart* a, const TrackPart* b) { return a->id < b->id; };
  if (!std::is_sorted(candidates_.begin(), candidates_.end(), older))
    std::sort(candidates_.begin(), candidates_.end(), older);
}

void Autoplay::send(TouchPhase phase, glm::vec2 position) {
  engine_.input().feedFirstTouch(position, phase);  // refused when a real finger has the frame
  finger_ = position;
}

void Autoplay::lift() {
  if (!fingerDown_) return;
  send(TouchPhase::Ended, finger_);
  fingerDown_ = false;
}

bool Autoplay::goesFor(uint64_t volumeId) {
  if (skill_ >= 1) return true;
  for (const Decision& d : decisions_)
    if (d.id == volumeId) return d.wanted;
  const bool wanted = engine_.random().value() < skill_;
  decisions_[nextDecision_] = {volumeId, wanted};
  nextDecision_ = (nextDecision_ + 1) % decisions_.size();
  return wanted;
}

void Autoplay::afterInput(Engine&) {
  ++framesInScene_;
  PlayerMovement* pm = runner();
  if (!pm || !pm->isActiveAndEnabled()) return;

  const bool waiting = !PlayerManager::isGameStarted && !PlayerManager::gameOver && !TileManager::timeFinished;
  const bool running = PlayerManager::isGameStarted && !PlayerManager::gameOver && !TileManager::timeFinished &&
                       !PlayerController::GameisEnded;
  if (tapCooldown_ > 0) --tapCooldown_;

  if (waiting) {
    // A tap: Began in one frame, Ended in the next; again after a pause if the run still waits.
    if (fingerDown_) {
      lift();
    } else if (framesInScene_ > kSettleFrames && tapCooldown_ == 0) {
      send(TouchPhase::Began, kHome);
      fingerDown_ = true;
      tapCooldown_ = kTapGap;
    }
    return;
  }
  if (!running) {
    lift();
    return;
  }
  if (!fingerDown_) {
    send(TouchPhase::Began, kHome);
    fingerDown_ = true;
    return;
  }

  const float move = plan(*pm);
  if (move == 0) {
    // Resting: a finger that wandered far is put down again at home (a new press).
    if (std::abs(finger_.x - kHome.x) > kWander) lift();
    else send(TouchPhase::Stationary, finger_);
    return;
  }
  const float f = std::clamp(steeringRate(PlayerMovement::TestingSpeed, static_cast<float>(Time::kFixedStep)), 1e-4f, 1.0f);
  const float pixels = std::max(steeringPixelsFor(move, f), 0.01f);
  // PlayerMovement measures from the last Moved sample it saw; moving right is a finger moving right.
  const float x = pm->initTouch.position.x + (move > 0 ? pixels : -pixels);
  send(TouchPhase::Moved, {x, finger_.y});
}

float Autoplay::plan(const PlayerMovement& pm) {
  const Object& body = pm.object();
  const float x0 = body.localPosition().x;
  const float z0 = body.position().z;
  const float w = pm.mapWidth;
  const float dt = static_cast<float>(Time::kFixedStep);
  const float step = std::max(pm.speed, PlayerMovement::TestingSpeed) * dt;  // forward per physics step
  const float fullRate = steeringRate(PlayerMovement::TestingSpeed, dt);
  if (step <= 0 || fullRate <= 0) return 0;
  const Tube tube(x0, fullRate, w);
  auto towards = [&](const Tube& t, const Band& next, float aim) { return moveToward(t, x0, fullRate, next, aim); };
  float radius = 0.3f;
  if (const auto* capsule = body.get<CapsuleCollider>()) radius = capsule->worldShape().radius;
  const float zFar = z0 + step * kHorizon + radius + kBlockZMargin;

  Bands allowed;
  allowed.fill({-w, w});
  std::array<Hit, kMaxHits> hits;
  int hitCount = 0;
  // The steps after which the capsule (widened by `margin` along z) meets the box.
  auto stepsOver = [&](const Box& b, float margin, int& first, int& last) {
    const float za = b.z0 - radius - margin, zb = b.z1 + radius + margin;
    first = std::max(1, static_cast<int>(std::ceil((za - z0) / step)));
    last = std::min(kHorizon, static_cast<int>(std::floor((zb - z0) / step)));
    return first <= last;
  };
  if (const TileManager* tm = tileManager()) gatherTrack(*tm);
  else candidates_.clear();
  for (TrackPart* part : candidates_) {
    if (!part->boxKnown) {
      const Box fresh = worldBox(*part->collider);
      part->x0 = fresh.x0;
      part->x1 = fresh.x1;
      part->z0 = fresh.z0;
      part->z1 = fresh.z1;
      part->boxKnown = true;
    }
    const Box b{part->x0, part->x1, part->z0, part->z1};
    if (b.z1 + radius < z0 || b.z0 - radius > zFar) continue;  // not ahead: its object is not even looked at
    const Object& o = *part->object;
    const bool block = part->block;
    if (!o.activeInHierarchy() || !part->collider->enabled()) continue;
    int first = 0, last = 0;
    if (!stepsOver(b, block ? kBlockZMargin : 0.0f, first, last)) continue;
    if (block) {
      for (int k = first; k <= last; ++k) cut(allowed[k], b.x0 - radius - kBlockMargin, b.x1 + radius + kBlockMargin);
      continue;
    }
    if (hitCount == kMaxHits || !goesFor(part->id)) continue;
    Band clean{b.x0 + kHitMargin, b.x1 - kHitMargin};
    if (clean.empty()) clean = {(b.x0 + b.x1) / 2, (b.x0 + b.x1) / 2};
    hits[hitCount++] = {part->id, b.z0, clean, first, last};
  }
  std::sort(hits.begin(), hits.begin() + hitCount, [](const Hit& a, const Hit& b) { return a.z < b.z; });

  Bands tubeNow;
  if (!tube.solve(allowed, tubeNow)) {
    // No way clear of every block ahead (short by more than the slack): head at full pace for
    // the clear side of the first step that would touch something.
    for (int k = 1; k <= kHorizon; ++k) {
      const Band& b = allowed[k];
      if (b.empty() || (x0 >= b.lo && x0 <= b.hi)) continue;
      return towards(tube, {-w, w}, x0 < b.lo ? w : -w);
    }
    return 0;
  }
  // Cubes in order along the track, each kept only if the tube stays whole.
  float aim = 0;  // with no cube ahead, drift back to the middle
  int aimed = 0;
  std::array<Band, 2> aims{};
  // A cube narrows steps first..last only: it is tried on `allowed` itself (put back when the
  // tube breaks), re-solving those steps and the ones before them (tubeNow always holds the
  // solved tube of `allowed`).
  Bands kept, trialTube;
  for (int h = 0; h < hitCount; ++h) {
    const int first = hits[h].first, last = hits[h].last;
    for (int k = first; k <= last; ++k) {
      kept[k] = allowed[k];
      allowed[k].lo = std::max(allowed[k].lo, hits[h].x.lo);
      allowed[k].hi = std::min(allowed[k].hi, hits[h].x.hi);
    }
    if (!tube.resolve(allowed, tubeNow, trialTube, first, last)) {
      std::copy(kept.begin() + first, kept.begin() + last + 1, allowed.begin() + first);
      continue;
    }
    std::copy(trialTube.begin() + 1, trialTube.begin() + last + 1, tubeNow.begin() + 1);
    // Aim for the middle of the next cube, or for the side of it nearest the cube after.
    if (aimed < 2) aims[aimed++] = hits[h].x;
  }
  if (aimed == 1) aim = (aims[0].lo + aims[0].hi) / 2;
  if (aimed == 2) aim = std::clamp((aims[1].lo + aims[1].hi) / 2, aims[0].lo, aims[0].hi);

  return towards(tube, tubeNow[1], aim);
}

}  // namespace kelvora
