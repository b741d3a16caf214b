#pragma once
// Scene builders: each creates a scene's objects and wires the components' fields, as an
// editor would. They run inside an engine batch, so components wake once the scene exists.
namespace kelvora {
class Engine;
}

namespace kelvora::content {

void buildLoadingScene(Engine& engine);
void buildMainMenuScene(Engine& engine);
// Shared by build indices 2..17; the song comes from the stored "LEVEL_NUMBER".
void buildLevelScene(Engine& engine);

}  // namespace kelvora::content
