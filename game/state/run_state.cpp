/*
 * Holds the table that ties each run-state name to the address of a static field, its starting
 * value and its reset points, together with the operations that walk it. Resets copy the starting
 * value back through the stored pointer, and the dump reads the current value through the same
 * pointer. The table itself is constant; only the fields it points to change. The walking
 * functions take the table as a span, so they work equally on a smaller one passed by a caller.
 */
#include "game/state/run_state.h"

#include <array>
#include <type_traits>

#include "game/effects/change_color.h"
#include "game/menus/events.h"
#include "game/player/model_selection.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/player/swipe_manager.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"

namespace kelvora {

namespace {

using enum ResetPoint;

// The array deduces its size, so a new entry needs no count changed. runFlag deduces one type from
// both the field and its value, so they must match exactly: TestingSpeed is a float and needs
// 0.0f, as a plain 0 would not compile. Entries without a point, such as PlayerManager.check,
// survive every level load. Several points combine as bits: timeFinished has 2 | 4 = 6.
constexpr std::array kRunFlags{
    // The level controller.
    runFlag("TileManager.gameOver", TileManager::gameOver, false, {LevelControllerFirstFrame}),
    runFlag("TileManager.ReviveEligible", TileManager::ReviveEligible, false),
    runFlag("TileManager.StopTime", TileManager::StopTime, false),
    runFlag("TileManager.timeFinished", TileManager::timeFinished, false, {LevelControllerFirstFrame, PlayerCreated}),
    runFlag("TileManager.RevinProgress", TileManager::RevinProgress, false),
    // The ten world-effect flags.
    runFlag("TileManager.firstColorChange", TileManager::firstColorChange, false, {LevelControllerCreated}),
    runFlag("TileManager.secondColorChange", TileManager::secondColorChange, false, {LevelControllerCreated}),
    runFlag("TileManager.firstcurve", TileManager::firstcurve, false, {LevelControllerCreated}),
    runFlag("TileManager.secondCurve", TileManager::secondCurve, false, {LevelControllerCreated}),
    runFlag("TileManager.thirdCurve", TileManager::thirdCurve, false, {LevelControllerCreated}),
    runFlag("TileManager.fourthCurve", TileManager::fourthCurve, false, {LevelControllerCreated}),
    runFlag("TileManager.firstcurveController", TileManager::firstcurveController, false, {LevelControllerCreated}),
    runFlag("TileManager.secondCurveCOntroller", TileManager::secondCurveCOntroller, false, {LevelControllerCreated}),
    runFlag("TileManager.thirdCurveController", TileManager::thirdCurveController, false, {LevelControllerCreated}),
    runFlag("TileManager.fourthCurveController", TileManager::fourthCurveController, false, {LevelControllerCreated}),
    // The run-start watcher.
    runFlag("PlayerManager.isGameStarted", PlayerManager::isGameStarted, false, {RunStartFirstFrame}),
    runFlag("PlayerManager.startTime", PlayerManager::startTime, false, {RunStartFirstFrame}),
    runFlag("PlayerManager.gameOver", PlayerManager::gameOver, false, {RunStartFirstFrame}),
    runFlag("PlayerManager.check", PlayerManager::check, 0),
    // The player component.
    runFlag("PlayerController.GameisEnded", PlayerController::GameisEnded, false, {PlayerCreated}),
    runFlag("PlayerController.thisisENd", PlayerController::thisisENd, false),
    runFlag("PlayerController.HitCounter", PlayerController::HitCounter, 0, {PlayerCreated}),
    runFlag("PlayerController.MissedCounter", PlayerController::MissedCounter, 0, {PlayerCreated}),
    runFlag("PlayerController.MaxCombo", PlayerController::MaxCombo, 0, {PlayerCreated}),
    runFlag("PlayerController._Score", PlayerController::_Score, 0, {PlayerCreated}),
    runFlag("PlayerController.onHit", PlayerController::onHit, false),
    // The revive panel.
    runFlag("Revive.startReviveTime", Revive::startReviveTime, false),
    runFlag("Revive.GameEnd", Revive::GameEnd, false),
    runFlag("Revive.Revived", Revive::Revived, false),
    runFlag("Revive.playerIsRevived", Revive::playerIsRevived, false),
    // Input pulses: cleared by the swipe detector itself at the start of each of its frames.
    runFlag("SwipeManager.tap", SwipeManager::tap, false),
    runFlag("SwipeManager.swipeLeft", SwipeManager::swipeLeft, false),
    runFlag("SwipeManager.swipeRight", SwipeManager::swipeRight, false),
    runFlag("SwipeManager.swipeUp", SwipeManager::swipeUp, false),
    runFlag("SwipeManager.swipeDown", SwipeManager::swipeDown, false),
    // Others.
    runFlag("PlayerMovement.TestingSpeed", PlayerMovement::TestingSpeed, 0.0f),
    runFlag("Events.VibStrength", Events::VibStrength, true),
    runFlag("Events.lvlcheck", Events::lvlcheck, false),
    runFlag("ChangeColor.forexplosion", ChangeColor::forexplosion, Color{0, 0, 0, 0}),
    runFlag("ModelSelection.modelNumber", ModelSelection::modelNumber, 0),
};

}  // namespace

// Const because the entry stays as it is; only the field behind the pointer is written.
void RunFlag::reset() const { set(atStart); }

// Returns a copy, holding the same alternative as the field, so it can be kept and handed back to
// set() later.
RunFlag::Value RunFlag::value() const {
  return std::visit([](auto* p) -> Value { return *p; }, field);
}

// No conversion takes place: an int given for a bool field makes std::get throw
// std::bad_variant_access, and the field keeps its value.
void RunFlag::set(const Value& v) const {
  std::visit([&v](auto* p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(v); }, field);
}

nlohmann::json RunFlag::toJson() const {
  return std::visit(
      [](auto* p) -> nlohmann::json {
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(p)>, Color>)
          return {p->r, p->g, p->b, p->a};
        else
          return *p;
      },
      field);
}

// The table has static storage, so the span stays valid for the life of the process.
std::span<const RunFlag> runFlags() { return kRunFlags; }

// Fields without the bit of this point are left alone. PlayerCreated is 4, so timeFinished with
// mask 6 is reset, while TileManager.gameOver with mask 2 keeps its value.
void resetRunState(ResetPoint point, std::span<const RunFlag> table) {
  for (const RunFlag& f : table)
    if (f.resetsAt(point)) f.reset();
}

// Ignores the reset points, so fields that no level load touches go back as well.
void resetRunStateToProcessStart(std::span<const RunFlag> table) {
  for (const RunFlag& f : table) f.reset();
}

nlohmann::json dumpRunState(std::span<const RunFlag> table) {
  // Starting from an explicit object makes an empty table dump as {} rather than null. Names serve
  // as keys, so two entries with one name would leave only the later value.
  nlohmann::json s = nlohmann::json::object();
  for (const RunFlag& f : table) s[std::string(f.name)] = f.toJson();
  return s;
}

}  // namespace kelvora
