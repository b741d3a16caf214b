// Physics step cost in a level-like world: 5 track tiles, each a floor box with 20 tagged
// trigger volumes under a tile root; a kinematic runner capsule moving forward at 27 units/s
// and weaving sideways; 40 live pieces (20 boxes, 20 spheres) thrown again every 4 s the way
// the slicer throws them (half with the slicer's forces, half gently so they land and tumble
// on the track through the volumes). One iteration is one frame with exactly one physics step.
//
// Reported counters: median and 99th percentile of the step in microseconds, trigger events
// per step, and heap allocations per step (operator new and Bullet's allocator together).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitives.h"
#include "engine/physics/rigid_body.h"

namespace {

std::atomic<long> gAllocations{0};

void* countedMalloc(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

}  // namespace

void* operator new(size_t size) {
  if (void* p = countedMalloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace kelvora {
namespace {

constexpr int kTiles = 5;
constexpr float kTileLength = 20;  // world units along z
constexpr int kVolumesPerTile = 20;
constexpr int kPieces = 40;
constexpr float kRunnerSpeed = 27;  // units per second, the runner's starting speed

class CountEvents : public Component {
  KELVORA_COMPONENT(CountEvents)

 public:
  long events = 0;
  void onTriggerEntered(Collider&) override { ++events; }
  void onTriggerLeft(Collider&) override { ++events; }
};

struct Level {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::install(engine);
  Object* runner = nullptr;
  CountEvents* counter = nullptr;
  std::vector<Object*> pieces;
  long stepIndex = 0;

  Level() {
    static const char* kTags[] = {"Combo_1", "Missed", "Obstacle", "Anim_Kick"};
    for (int t = 0; t < kTiles; ++t) {
      Object& tile = engine.createObject("Tile");
      tile.setLocalPosition({0, 0, t * kTileLength});
      Object& floor = engine.createObject("Floor", &tile);
      floor.setLocalPosition({0, -0.5f, kTileLength / 2});
      floor.add<BoxCollider>(glm::vec3(6, 1, kTileLength));
      for (int v = 0; v < kVolumesPerTile; ++v) {
        Object& volume = engine.createObject("Volume", &tile);
        volume.setTag(kTags[v % 4]);
        volume.setLocalPosition({-1.5f + (v % 4), 0.5f, 1.0f + (v / 4) * 4.0f});
        volume.add<BoxCollider>(glm::vec3(1, 1, 0.5f), glm::vec3(0.0f), true);
      }
    }
    runner = &engine.createObject("Runner");
    runner->setTag("Player");
    runner->setLocalPosition({0, 1, 0});
    runner->add<CapsuleCollider>(0.5f, 2.0f);
    runner->add<RigidBody>(RigidBody::Def{.kinematic = true});
    counter = &runner->add<CountEvents>();
    for (int i = 0; i < kPieces; ++i) {
      Object& piece = i % 2 ? createSphere(engine, "Piece") : createCube(engine, "Piece");
      piece.setLocalScale({1, 1, 0.5f});
      piece.add<RigidBody>();
      pieces.push_back(&piece);
    }
    for (int i = 0; i < kPieces; ++i) throwPiece(i);
  }

  void throwPiece(int i) {
    Object& piece = *pieces[i];
    auto& body = *piece.get<RigidBody>();
    piece.setPosition(runner->position() + glm::vec3(i % 4 == 0 ? 0.0f : 1.0f, 0.5f, 2.0f));
    body.setVelocity(glm::vec3(0.0f));
    body.setAngularVelocity({0, 3, 0});
    const float side = i % 4 < 2 ? -1.0f : 1.0f;
    if (i % 2 == 0)
      body.addForce({side * 300, 800, 3500});  // the slicer's forces, one step
    else
      body.addForce({side * 60, 250, 300});
    body.addExplosionForce(50, runner->position(), 4, 0.4f);
  }

  // Game code of one step: move the runner, re-throw the pieces whose 4 s are up.
  void advance() {
    ++stepIndex;
    const float t = static_cast<float>(stepIndex) * static_cast<float>(Time::kFixedStep);
    const float z = std::fmod(t * kRunnerSpeed, kTiles * kTileLength);
    runner->setPosition({1.8f * std::sin(t * 1.7f), 1, z});
    const int slot = static_cast<int>(stepIndex % 200);  // 200 steps: 4 s of game time
    if (slot % 5 == 0) throwPiece(slot / 5);
  }
};

void PhysicsStepInLevel(benchmark::State& state) {
  Level level;
  for (int i = 0; i < 300; ++i) {  // settle caches and pools
    level.advance();
    level.engine.runFrame(Time::kFixedStep);
  }
  std::vector<double> micros;
  micros.reserve(1 << 20);
  const long events0 = level.counter->events;
  const long allocs0 = gAllocations.load();
  for (auto _ : state) {
    level.advance();
    const auto start = std::chrono::steady_clock::now();
    level.engine.runFrame(Time::kFixedStep);
    const auto end = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  const long allocs = gAllocations.load() - allocs0;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<size_t>(q * (micros.size() - 1))]; };
  const double steps = static_cast<double>(state.iterations());
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.empty() ? 0.0 : micros.back();
  state.counters["events_per_step"] = static_cast<double>(level.counter->events - events0) / steps;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
  state.counters["colliders"] = static_cast<double>(level.world.colliderCount());
}
BENCHMARK(PhysicsStepInLevel)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The slicer's blast query in the same world.
void OverlapSphereInLevel(benchmark::State& state) {
  Level level;
  for (int i = 0; i < 100; ++i) {
    level.advance();
    level.engine.runFrame(Time::kFixedStep);
  }
  std::vector<Collider*> found;
  found.reserve(256);
  for (auto _ : state) {
    level.world.overlapSphere(level.runner->position(), 4, found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(OverlapSphereInLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvora

namespace {

// Bullet's own allocations go through the same counter.
void* bulletAlloc(size_t size) { return countedMalloc(size); }
void bulletFree(void* p) { std::free(p); }
[[maybe_unused]] const bool kBulletCounted = [] {
  btAlignedAllocSetCustom(bulletAlloc, bulletFree);
  return true;
}();

}  // namespace
