#pragma once
// Text that may not be UTF-8 (a store written by another program, a path with any bytes), made
// safe for the JSON dump and the screen.
#include <string>
#include <string_view>

namespace kelvora {

// The bytes with every invalid sequence replaced by U+FFFD (one per maximal invalid part, as
// Unicode recommends); valid text, NUL bytes included, comes back unchanged.
std::string repairUtf8(std::string_view bytes);

}  // namespace kelvora
