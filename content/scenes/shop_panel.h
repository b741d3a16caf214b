#pragma once
// The main menu's character shop: a panel over the menu with a turning 3D preview of the
// runner on display, previous and next arrows (the model carousel, ModelSelection), and under
// it that character's offer from the shop (Shop): its name, the price with the diamond icon
// and the buy button, the video badge that unlocks it, or its select button and the mark of
// the chosen runner (SelectPlayer). The characters button on the bottom bar opens it.
//
// The models stand on a turntable far from the menu's camera, seen only by the preview's
// camera through a CameraView. The offer on display follows the model on display.
namespace kelvora {
class Engine;
class Object;
class Events;
}

namespace kelvora::content {

// Diamonds per character index; character 0 is free.
inline constexpr int kCharacterPrices[] = {0, 100, 150, 200, 300, 500};

// The panel (hidden) on `canvas`.
Object& buildShopPanel(Engine& e, Object& canvas, Events& events);
// The characters button on the bottom bar (x 24..120), which opens `panel`.
void addShopButton(Engine& e, Object& bottomBar, Events& events, Object& panel);

}  // namespace kelvora::content
