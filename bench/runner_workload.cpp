// The runner workload: the physics and frame machinery a level needs, with nothing of the
// game, so that the same scene can be built in any engine and the frame times compared.
//
//   - A kinematic capsule runner (radius 0.4, cylinder 1.0, centre at y 1) moved forward in
//     the physics step at 27 units/s, the speed rising 0.1 units/s every second.
//   - Tiles of 30 units: a static floor box 5 x 0.2 x 30 (centred at x 0, y 0, the tile's
//     middle) and 20 unit trigger boxes at x = a random integer in -1..1, y 1, z = 1.5 j from
//     the tile's start, tagged in turn "Obstacle", "Combo_1", "Missed", "Anim_Kick". Five tiles
//     at the start; one more whenever the runner's z - 35 passes the spawn point - 150; each
//     later tile schedules the deletion of the oldest tile 10 s later.
//   - The runner entering a trigger counts a hit. Entering an "Obstacle" (the first time: it
//     is hidden then) spawns two dynamic boxes 1 x 1 x 0.5 of 1 kg at its position +
//     (k, 0.5, 2), k = 0, 1, pushed with forces (-300, 800, 3200) and (300, 800, 3200) newtons
//     for one physics step, destroyed 4 s later, and runs a sphere query of radius 4 round
//     the obstacle that gives each dynamic body inside an impulse of 50 (1 - d / 4) N s away
//     from the centre (d: the body's distance from it).
//   - Physics at 50 Hz inside frames of a fixed 1/60 s; no rendering, no audio; 10,800
//     frames; the random source a PCG32 (64-bit state, XSH-RR output), seeded with
//     state 7 on stream 0; the integer in -1..1 is bounded(3) - 1 by rejection.
//
// Run with no arguments it prints one line:
//   frames=N mean_us=M p99_us=P hits=H pieces=K
// (frame times of Engine::runFrame in microseconds; hits and pieces spawned over the run).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace kelvora {
namespace {

constexpr int kFrames = 10800;
constexpr double kFrame = 1.0 / 60;  // seconds
constexpr float kTileLength = 30;
constexpr int kTilesAhead = 5;

// PCG32: 64-bit linear congruential state, 32-bit output by xorshift and a random rotation.
class Pcg32 {
 public:
  Pcg32(uint64_t seed, uint64_t stream) : inc_((stream << 1u) | 1u) {
    next();
    state_ += seed;
    next();
  }
  uint32_t next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // Uniform in [0, bound), without the modulo's bias.
  uint32_t bounded(uint32_t bound) {
    const uint32_t threshold = (0u - bound) % bound;
    for (;;)
      if (const uint32_t r = next(); r >= threshold) return r % bound;
  }

 private:
  uint64_t state_ = 0;
  uint64_t inc_;
};

struct Counts {
  long hits = 0;
  long pieces = 0;
};

class Runner : public Component {
  KELVORA_COMPONENT(Runner)

 public:
  Counts* counts = nullptr;
  float speed = 27;  // units per second

  void onPhysicsStep() override {
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    glm::vec3 p = object().position();
    p.z += speed * dt;
    object().setPosition(p);
    speed += 0.1f * dt;
  }

  void onTriggerEntered(Collider& other) override {
    ++counts->hits;
    Object& hit = other.object();
    if (!hit.hasTag("Obstacle") || !hit.activeSelf()) return;
    hit.setActive(false);
    const glm::vec3 at = hit.position();
    for (int k = 0; k < 2; ++k) {
      Object& piece = engine().createObject("Piece");
      piece.setPosition(at + glm::vec3(static_cast<float>(k), 0.5f, 2.0f));
      piece.add<BoxCollider>(glm::vec3(1.0f, 1.0f, 0.5f));
      RigidBody& body = piece.add<RigidBody>();
      body.addForce({k == 0 ? -300.0f : 300.0f, 800.0f, 3200.0f});
      engine().destroy(piece, 4.0);
      ++counts->pieces;
    }
    overlapSphere(engine(), at, 4.0f, near_, false);
    for (Collider* c : near_)
      if (RigidBody* b = c->attachedBody(); b && !b->isKinematic())
        b->addExplosionForce(50.0f, at, 4.0f, 0.0f, ForceMode::Impulse);
  }

 private:
  void overlapSphere(Engine& e, const glm::vec3& centre, float radius, std::vector<Collider*>& out, bool triggers) {
    if (PhysicsWorld* w = PhysicsWorld::of(e)) w->overlapSphere(centre, radius, out, triggers);
  }
  std::vector<Collider*> near_;
};

class TileSpawner : public Component {
  KELVORA_COMPONENT(TileSpawner)

 public:
  Object* runner = nullptr;
  Pcg32* random = nullptr;
  float zSpawn = 0;
  std::deque<ObjectRef> tiles;  // oldest first

  void spawn(bool first) {
    Object& tile = engine().createObject("Tile");
    tile.setPosition({0, 0, zSpawn});
    Object& floor = engine().createObject("Floor", &tile);
    floor.setLocalPosition({0, 0, kTileLength / 2});
    floor.add<BoxCollider>(glm::vec3(5.0f, 0.2f, kTileLength));
    static const char* const kTags[] = {"Obstacle", "Combo_1", "Missed", "Anim_Kick"};
    for (int j = 0; j < 20; ++j) {
      Object& box = engine().createObject("Box", &tile);
      box.setTag(kTags[j % 4]);
      box.setLocalPosition({static_cast<float>(random->bounded(3)) - 1.0f, 1.0f, 1.5f * static_cast<float>(j)});
      box.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true);
    }
    tiles.emplace_back(&tile);
    zSpawn += kTileLength;
    if (!first)
      callLater("DeleteOldest", 10.0, [this] {
        if (tiles.empty()) return;
        if (Object* oldest = tiles.front().get()) engine().destroy(*oldest);
        tiles.pop_front();
      });
  }

  void onFrame() override {
    if (runner->position().z - 35 > zSpawn - kTileLength * kTilesAhead) spawn(false);
  }
};

}  // namespace
}  // namespace kelvora

int main() {
  using namespace kelvora;
  Engine engine;
  PhysicsWorld::install(engine);
  Counts counts;
  Pcg32 random(7, 0);

  Object& runnerObject = engine.createObject("Runner");
  runnerObject.setPosition({0, 1, 0});
  RigidBody::Def def;
  def.kinematic = true;
  runnerObject.add<RigidBody>(def);
  runnerObject.add<CapsuleCollider>(0.4f, 1.0f + 2 * 0.4f);
  runnerObject.add<Runner>().counts = &counts;

  Object& track = engine.createObject("Track");
  auto& spawner = track.add<TileSpawner>();
  spawner.runner = &runnerObject;
  spawner.random = &random;
  for (int i = 0; i < kTilesAhead; ++i) spawner.spawn(true);

  std::vector<double> micros;
  micros.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    engine.runFrame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  double sum = 0;
  for (double m : micros) sum += m;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  std::printf("frames=%d mean_us=%.2f p99_us=%.2f hits=%ld pieces=%ld\n", kFrames, sum / kFrames, p99, counts.hits,
              counts.pieces);
  return 0;
}
