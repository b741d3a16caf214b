#pragma once
// The run-state table: the process-wide flags, counters and colour through which a run's
// components hand over to each other. Each one lives on its owner class (TileManager::gameOver,
// ...) and is listed here once, in run_state.cpp: its dump name "Owner.field", the field, its
// value at process start and the points of a level load that put it back to that value. The
// debug dump, the per-level resets and the tests' "back to process start" all read that list,
// so a flag added to it is dumped and reset with no other edit.
//
// A level load resets only what the table says; every other field keeps its value across scene
// loads, so a value left over from an abandoned run carries into the next level.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"

namespace kelvora {

// The moments of a level load at which the owners reset their part of the run state; each
// owner calls resetRunState with its point. Bits, so a field can reset at more than one.
enum class ResetPoint : uint8_t {
  LevelControllerCreated = 1 << 0,     // TileManager::onCreate
  LevelControllerFirstFrame = 1 << 1,  // TileManager::onFirstFrame
  PlayerCreated = 1 << 2,              // PlayerController::onCreate
  RunStartFirstFrame = 1 << 3,         // PlayerManager::onFirstFrame
};

// One run-state field. Make entries with runFlag(), which ties the value's type to the field's.
struct RunFlag {
  using Field = std::variant<bool*, int*, float*, Color*>;
  using Value = std::variant<bool, int, float, Color>;

  std::string_view name;  // "Owner.field", as the dump shows it
  Field field;
  Value atStart;          // the value at process start, and after each of its reset points
  uint8_t resetAt = 0;    // ResetPoint bits; 0: no level load resets it

  bool resetsAt(ResetPoint point) const { return (resetAt & static_cast<uint8_t>(point)) != 0; }
  void reset() const;          // back to atStart
  Value value() const;         // the field's current value
  void set(const Value& v) const;  // v must hold the field's type
  nlohmann::json toJson() const;   // bool, number, or [r, g, b, a] for the colour
};

template <class T>
constexpr RunFlag runFlag(std::string_view name, T& field, T atStart, std::initializer_list<ResetPoint> resetAt = {}) {
  uint8_t bits = 0;
  for (ResetPoint p : resetAt) bits |= static_cast<uint8_t>(p);
  return RunFlag{name, &field, atStart, bits};
}

// Every run-state field of the game, in dump order.
std::span<const RunFlag> runFlags();

// Resets the fields of `table` that reset at `point` to their process-start values.
void resetRunState(ResetPoint point, std::span<const RunFlag> table = runFlags());
// Puts every field of `table` back to its process-start value (tests, between cases).
void resetRunStateToProcessStart(std::span<const RunFlag> table = runFlags());
// The "statics" section of the dump: "Owner.field" -> value.
nlohmann::json dumpRunState(std::span<const RunFlag> table = runFlags());

}  // namespace kelvora
