#pragma once
// The main menu's daily gift box, held by NotificationHandler: the box in the bottom bar
// (gift icon, the countdown or "Click To Get Reward", a ready dot), the panel that says what
// was won, and the burst of diamonds that flies from the box to the balance pill.
// The handler's object is a full-screen node whose child 0 is the box; child 4 of the box is
// where the burst starts, and the burst's icons become the node's children 1 to 10.
namespace kelvora {
class Engine;
class Object;
class Events;
class NotificationHandler;
}

namespace kelvora::content {

// `main` is the menu's panel (the box sits on its bottom bar, x 144..404); `target` the
// balance pill's diamond icon.
NotificationHandler& buildGiftBox(Engine& e, Object& main, Events& events, Object& target);

}  // namespace kelvora::content
