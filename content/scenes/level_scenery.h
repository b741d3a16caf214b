#pragma once
// Scenery that travels with the track: each tile a level lays carries the props of the scene's
// look on both sides of it (two kinds taking turns close by, a bigger kind further out) and, in
// looks that have one, a gate high over the track. The props are merged meshes without
// colliders, part of the tile, so they pass by, bend with the curved world and go with the
// tile. Each look has a few arrangements, built once and shared; tiles take them in turn.
#include "engine/core/engine.h"

namespace kelvora::content {

// `tile` with the scenery of the look of the scene it is laid in; `length` is the tile's
// length along z (world units).
Template withLevelScenery(Template tile, float length);

}  // namespace kelvora::content
