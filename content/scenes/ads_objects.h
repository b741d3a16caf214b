#pragma once
// The ad objects of a scene, as the loading scene holds them: the mediator "AdsManager" (kept
// across scenes once it is first used) on a canvas of its own with the message panel
// "AdsManager/MsgPanel" and its four messages, and "AdsInitializer" with the ad identifiers
// (test values of the two networks).
namespace kelvora {
class Engine;
class Object;
}

namespace kelvora::content {

// Returns the mediator's object.
Object& addAdsObjects(Engine& engine);

}  // namespace kelvora::content
