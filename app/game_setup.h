#pragma once
// Installs the game into an engine: its component classes (registerGameClasses), the build
// list, the game's dump sections.
namespace kelvora {
class Engine;
}

namespace kelvora::app {

void installGame(Engine& engine);

}  // namespace kelvora::app
