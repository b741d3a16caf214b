#pragma once
// A level's pause: the button at the top right of the in-run interface and its panel titled
// "Paused" (resume with a 3-2-1 count, retry, home, the three switches), run by PauseMenu.
namespace kelvora {
class Engine;
class Object;
class Events;
}

namespace kelvora::content {

// `hud` is the in-run interface (the button hides with it); the panel goes on `canvas`.
void buildPause(Engine& e, Object& canvas, Object& hud, Events& events);

}  // namespace kelvora::content
