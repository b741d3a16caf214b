#pragma once
// The settings switches and panel: the three switch rows (vibration, music, sound), shared by
// the main menu's settings panel and a level's pause panel, and the settings panel itself.
#include <glm/glm.hpp>

namespace kelvora {
class Engine;
class Object;
class Events;
class MainMenu;
}

namespace kelvora::content {

// Three rows, label left and toggle right, from `top` (pixels below the top of `card`) down,
// 100 px apart. Wires the faces of `events` and binds each face to its switch operation. With
// `facesFromStore` the faces start as the store says (in the main menu the first frame of
// Events sets them). A fourth row below them, "Reduce flashing", is run by its FlashSwitch.
void buildSwitchRows(Engine& e, Object& card, Events& events, float top, bool facesFromStore);

// The main menu's settings panel over the whole screen, hidden until the gear opens it.
Object& buildSettingsPanel(Engine& e, Object& canvas, Events& events, MainMenu& menu);

// Where the privacy policy page lies (a local file shipped with the game).
const char* privacyPolicyUrl();

}  // namespace kelvora::content
