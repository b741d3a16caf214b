// Text layout with the real font's metrics (no GL needed): single lines shortened with an
// ellipsis at whole characters, wrapping between words, bold measuring wider.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"

namespace kelvora {
namespace {

// Checks line layout against widths measured by the same FontAtlas, so boxes are built from
// measured text plus or minus a small margin instead of fixed pixel numbers. The suite creates one
// atlas before its first test and frees it after the last; the tests share it through font_ and
// width(). They cover shortening to a single line, wrapping, and the bold face, all at size 32.
class TextLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = std::make_unique<FontAtlas>(); }
  static void TearDownTestSuite() { font_.reset(); }
  static float width(std::string_view s, FontWeight w = FontWeight::Regular) { return font_->measure(s, 32, w); }
  static inline std::unique_ptr<FontAtlas> font_;
};

TEST_F(TextLayout, ASingleLineTooWideEndsInAnEllipsisAtTheLongestStartThatFits) {
  const std::string title = "1. Lanterns Over Marrow Bay";
  struct Case {
    const char* name;
    std::string text;
    float box;
    const char* expected;  // null: only checked for fitting
  };
  const float ellipsis = width(kEllipsis);
  const Case cases[] = {
      {"fits whole", title, width(title), title.c_str()},
      {"one pixel short", title, width(title) - 1, nullptr},
      {"cut right after a word: the space goes", title, width("1. Lanterns ") + ellipsis + 0.5f, "1. Lanterns\u2026"},
      {"room for the ellipsis only", title, ellipsis + 1, "\u2026"},
      {"not even the ellipsis", title, ellipsis - 1, ""},
      {"accented letters are never split", "Caf\u00e9 Cr\u00e8me", width("Caf\u00e9") + ellipsis + 1, "Caf\u00e9\u2026"},
      {"newlines do not break a single line", "Play\nnow", 1000, "Play now"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = layoutTextLines(*font_, c.text, 32, c.box, FontWeight::Regular, true);
    // An assertion that stops the test, since lines[0] is read next; even the box too narrow for
    // the ellipsis must give one line, an empty one.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    const std::string& line = lines[0];
    EXPECT_LE(width(line), c.box + 1e-3f) << c.name << ": " << line;
    if (c.expected) {
      EXPECT_EQ(line, c.expected) << c.name;
    }
    if (line.size() > kEllipsis.size() && line.ends_with(kEllipsis)) {
      // The longest start: one more character of the text would not fit.
      const std::string start = line.substr(0, line.size() - kEllipsis.size());
      ASSERT_EQ(c.text.compare(0, start.size(), start), 0) << c.name;
      size_t next = start.size();
      while (next < c.text.size() && c.text[next] == ' ') ++next;
      FontAtlas::nextCodepoint(c.text, next);
      EXPECT_GT(width(c.text.substr(0, next)) + ellipsis, c.box) << c.name;
    }
  }
}

TEST_F(TextLayout, WrappedTextBreaksBetweenWordsAndKeepsALongWordWhole) {
  // The box is exactly as wide as the first expected line, so a line that just fits must not be
  // broken early.
  const float box = width("Watch a video");
  EXPECT_EQ(layoutTextLines(*font_, "Watch a video to unlock", 32, box),
            (std::vector<std::string>{"Watch a video", "to unlock"}));
  // Ten pixels cannot hold either word: each overflows uncut, and the newline still separates
  // them.
  EXPECT_EQ(layoutTextLines(*font_, "Extraordinarily\nlong", 32, 10), (std::vector<std::string>{"Extraordinarily", "long"}));
}

TEST_F(TextLayout, BoldIsItsOwnFaceAndMeasuresWider) {
  EXPECT_FALSE(font_->boldMissing());
  EXPECT_GT(width("Level Complete", FontWeight::Bold), width("Level Complete") * 1.05f);
  // A bold single line shortens by bold widths.
  const float box = width("Level Complete");
  const std::string bold = layoutTextLines(*font_, "Level Complete", 32, box, FontWeight::Bold, true)[0];
  EXPECT_TRUE(bold.ends_with(kEllipsis)) << bold;
  EXPECT_LE(width(bold, FontWeight::Bold), box + 1e-3f);
}

}  // namespace
}  // namespace kelvora
