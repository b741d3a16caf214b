#pragma once
// Registers every component class of the game with the bound-operation registry, and the
// names not available yet (pending_targets.h), so a name can be checked when it is bound,
// before any instance of its class exists; then checks the reward table's targets. Once per
// process, before scripts are checked or scenes built; later calls do nothing.
// A new component class is added to the list here.
namespace kelvora {

void registerGameClasses();

}  // namespace kelvora
