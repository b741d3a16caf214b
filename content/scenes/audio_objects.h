#pragma once
// The audio manager's object, as the loading scene and the main menu hold it: every song of
// the library (length known, rendered when played), the beat hits, the click, four sources.
namespace kelvora {
class Engine;
class Object;
}

namespace kelvora::content {

Object& addAudioManager(Engine& engine);

}  // namespace kelvora::content
