#pragma once
// Installs the game into an engine: the build list, the game's dump sections.
namespace kelvora {
class Engine;
}

namespace kelvora::app {

void installGame(Engine& engine);

}  // namespace kelvora::app
