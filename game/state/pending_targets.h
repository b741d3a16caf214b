#pragma once
// Names the game binds today whose components are not built yet. Binding one of them logs one
// warning naming it (once per process) instead of a bind error. Whoever builds one takes it
// off this list; nothing else belongs on it, and a test fails while a listed name is bound.
#include <array>

#include "engine/core/operations.h"

namespace kelvora {

inline constexpr std::array<BoundName, 0> kPendingTargets{};

}  // namespace kelvora
