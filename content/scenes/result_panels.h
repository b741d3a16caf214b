#pragma once
// A level's result screens and messages: the shared panel (scrim, card, star slots, the rows
// hits, misses, best combo, score, high score and diamonds), the level-complete screen (stars,
// perfect-combo badge, "2x Diamonds" and "No Thanks", then retry and home), the game-over
// screen (stars by progress, retry and home), the balance pill, the next-song panel and the
// toasts. The card spans y 128..916, above the banner's 112 px and below the dancing runner.
namespace kelvora {
class Engine;
class Object;
class Events;
class TileManager;
}

namespace kelvora::content {

void buildResultScreens(Engine& e, Object& canvas, TileManager& tm, Events& events);

}  // namespace kelvora::content
