#pragma once
// The fall's flash and camera shake, driven by the character's own animator: its fall poses
// move three effect bones after the skeleton's (humanoid_poses.h). This adds them to a built
// character: a glowing burst at the point of impact (its own), the camera's lens (shared by
// every character of the scene; only the shown character's animator runs) and a white flash
// kept behind the lens until a fall brings it in front.
namespace kelvora {
class Engine;
class Object;
}  // namespace kelvora

namespace kelvora::content {

// Does nothing for an object that is not a built character (no Animator or no skeleton).
void addFallEffects(Engine& engine, Object& character, Object& lens);

}  // namespace kelvora::content
