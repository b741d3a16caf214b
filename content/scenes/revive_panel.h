#pragma once
// A level's revive offer ("Canvas/RevivePanel", carrying the Revive component so its countdown
// stops when the panel is hidden): a scrim and a panel titled "Revive?" with the countdown
// number in a ring that empties with it, "Watch video" with the camera icon, and "No thanks",
// which pops in (label and button together) a moment after the panel opens. Buttons:
// "Canvas/RevivePanel/Panel/WatchVideo" and "Canvas/RevivePanel/Panel/NoThanks".
namespace kelvora {
class Engine;
class Object;
class Events;
class PlayerController;
class TileManager;
}  // namespace kelvora

namespace kelvora::content {

// Builds the panel (hidden) on `canvas` and sets the controller's RevivePanel.
void buildRevivePanel(Engine& e, Object& canvas, TileManager& tm, Events& events, PlayerController& pc);

}  // namespace kelvora::content
