#pragma once
// The level's surroundings beyond the track, in the scene's look (level_palettes.h): the main
// camera's framing and sky, the light's colours, the ground far below, what stands on the
// horizon, the start pad behind the runner, snow where the look has it, and the fall's flash and
// camera shake on every character.
//
// The ground and the horizon travel with the runner (they are far, or the same everywhere, so
// keeping level with it is what a real horizon does) and bend with the world like the track.
namespace kelvora {
class Engine;
class Object;
}  // namespace kelvora

namespace kelvora::content {

// Frames the main camera from behind and above the runner, so the track fills the screen to
// its bottom edge, and gives it the look's sky. The Camera itself sits on a child "Lens", which
// the fall's shake moves while the follower carries the parent; it is returned.
Object& frameLevelCamera(Engine& engine, Object& mainCamera);

// Call last while building a level scene: needs the runner with its characters, the main
// camera framed, the closing show's lens and the "Light" object.
void addLevelBackdrop(Engine& engine, Object& runner, Object& mainCamera, Object& secondLens);

}  // namespace kelvora::content
