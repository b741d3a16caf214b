/*
 * Writes the string into the state dump, unwrapped and unshortened.
 */
#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

namespace kelvora {

void Text::dumpState(nlohmann::json& out) const { out["text"] = text; }

}  // namespace kelvora
