// Error lines quote what users and files supplied: they must stay one printable line.
#include <gtest/gtest.h>

#include "engine/core/printable_text.h"

namespace kelvora {
namespace {

TEST(PrintableText, EscapesControlsAndBrokenUtf8AndKeepsCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain Canvas/Play", "plain Canvas/Play"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},  // é € 🎵 kept
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3", "\\xc3"},                  // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},         // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},  // U+009B, a terminal's CSI
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(printableText(in), out) << out;
}

}  // namespace
}  // namespace kelvora
