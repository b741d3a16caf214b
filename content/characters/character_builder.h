#pragma once
// The playable characters: humanoids built from primitive meshes on the skeleton of
// engine/anim/humanoid.h, each with its own colours, proportions and accessories, and an
// Animator running the runner's state machine (runner_controller.h). Character 0 is the free
// default runner; indexes are the ones stored as "SelectedPlayer".
//
// Start reading at buildCharacter; the looks table is at the top of character_builder.cpp.
#include <string_view>

namespace kelvora {
class Engine;
class Object;
}  // namespace kelvora

namespace kelvora::content {

int characterCount();
// The name shown in the shop; "" for an index that is not a character.
std::string_view characterName(int index);
// Builds character `index` (an unknown index builds character 0) standing at its parent's
// origin, facing +z, and returns its root: the object that carries the Animator.
Object& buildCharacter(Engine& engine, int index, Object* parent);

}  // namespace kelvora::content
