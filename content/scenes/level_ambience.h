#pragma once
// The ambient animators of a level scene, placed as its editor would, in the colours of the
// scene's look: blinking eyes on every character and on a floating mascot (which pulses and
// wears its hair and face through a HairController), a turning light wheel high over the far
// end of the track and a spinning sparkle fountain,
// fireflies drifting in front of the second camera, a meteor pushed across the sky at load,
// and the closing show's pivot with its `rotate` (disabled until the show) and a ring of orbs.
// The developer spawner `Test` stays out: space is the keyboard's tap in a level.
//
// Call it while the level scene is being built, after the runner, the second camera and the
// pivot "Point" exist.
namespace kelvora {
class Engine;
class Object;
}  // namespace kelvora

namespace kelvora::content {

void addLevelAmbience(Engine& engine, Object& runner, Object& secondCamera);

}  // namespace kelvora::content
