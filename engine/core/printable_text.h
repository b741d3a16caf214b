#pragma once
// printableText: a text made safe for one line of a message on a terminal. Control bytes
// (below 0x20, 0x7f, and U+0080..U+009F) become \n, \r, \t or \xHH; bytes that are not
// valid UTF-8 become \xHH; everything else, multi-byte characters included, is kept. Used for
// every error line that echoes what a user or a file supplied (flags, script keys, paths).
#include <string>
#include <string_view>

namespace kelvora {

std::string printableText(std::string_view text);

}  // namespace kelvora
