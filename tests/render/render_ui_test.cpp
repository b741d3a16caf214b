// Offscreen pictures of UI drawing: every built-in sprite at 96 and 48 pixels (each a shape of
// its own with smoothed edges; the sheet is saved as ui_icons.png beside the test binaries to
// look at; an unknown name is a plain box), corner radii and outlines of images, and texts in
// bold, outlined, shadowed, and scaled with their parent. Skipped only when no GL context can be had at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/screenshot.h"
#include "engine/render/font_atlas.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {
namespace {

constexpr int kW = 720, kH = 1280;

float luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class RenderUiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    GlWindowOptions o;
    o.width = o.height = 16;
    o.hidden = true;
    o.offscreen = true;
    std::string why;
    probe_ = GlWindow::open(o, why);
    if (!probe_) reason_ = why;
  }
  static void TearDownTestSuite() { probe_.reset(); }
  void SetUp() override {
    if (!probe_) GTEST_SKIP() << "no GL context: " << reason_;
    shot_ = std::make_unique<Screenshot>(engine, kW, kH);
    shot_->renderer().settings.bloom = false;
    canvas = &engine.createObject("Canvas");
    canvas->add<Canvas>();
    Object& back = engine.createObject("Back", canvas);
    back.add<UiRect>().stretch();
    back.add<Image>().color = {0.027f, 0.024f, 0.1f, 1};  // the game's background
  }
  void TearDown() override { shot_.reset(); }

  // An element whose rect is the box from `min` (reference pixels, y up) of `size`.
  Object& box(const std::string& name, glm::vec2 min, glm::vec2 size, Object* parent = nullptr) {
    Object& o = engine.createObject(name, parent ? parent : canvas);
    UiRect& r = o.add<UiRect>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.offset = min;
    r.size = size;
    return o;
  }
  PixelImage capture() {
    engine.runFrame(1.0 / 60);
    return shot_->capture();
  }

  Engine engine;
  Object* canvas = nullptr;
  std::unique_ptr<Screenshot> shot_;
  static inline std::unique_ptr<GlWindow> probe_;
  static inline std::string reason_;
};

// Which pixels of a cell are lit (top-down picture rows), and how many are partly lit.
struct Cell {
  std::vector<bool> lit;
  int count = 0, partial = 0;
};
Cell readCell(const PixelImage& img, glm::vec2 min, int size) {
  Cell c;
  const int x0 = static_cast<int>(min.x), top = kH - static_cast<int>(min.y) - size;
  for (int y = top; y < top + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      const float l = luminance(img.at(x, y));
      c.lit.push_back(l > 0.5f);
      c.count += l > 0.5f;
      c.partial += l > 0.15f && l < 0.85f;
    }
  return c;
}

TEST_F(RenderUiTest, EveryBuiltInSpriteIsASmoothShapeOfItsOwnAt96And48Pixels) {
  // Cells at half-pixel positions, so even an axis-aligned box has edges that need smoothing.
  struct Placed {
    std::string_view name;
    glm::vec2 min;
    int size;
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < kSpriteNames.size(); ++i) {
    const int col = static_cast<int>(i % 6), row = static_cast<int>(i / 6);
    placed.push_back({kSpriteNames[i], {24.5f + col * 112.0f, 1150.5f - row * 112.0f}, 96});
    placed.push_back({kSpriteNames[i], {24.5f + col * 112.0f, 650.5f - row * 64.0f}, 48});
  }
  const Placed unknown{"no such sprite", {24.5f + 5 * 112.0f, 1150.5f - 3 * 112.0f}, 96};
  // The same icons as buttons show them: dark on yellow and cyan, at 48 pixels.
  for (size_t i = 4; i < kSpriteNames.size(); ++i) {
    const glm::vec2 at{24.5f + ((i - 4) % 9) * 76.0f, 300.5f - ((i - 4) / 9) * 76.0f};
    Object& key = box("Key" + std::to_string(i), at - glm::vec2(10), {68, 68});
    Image& back = key.add<Image>();
    back.sprite = "rounded";
    back.color = i % 2 ? Color{1.0f, 0.82f, 0.25f, 1} : Color{0.18f, 0.9f, 1.0f, 1};
    Image& icon = box("Icon", {10, 10}, {48, 48}, &key).add<Image>();
    icon.sprite = std::string(kSpriteNames[i]);
    icon.color = {0.08f, 0.07f, 0.16f, 1};
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    Image& image = box(std::string(placed[i].name) + std::to_string(i), placed[i].min, glm::vec2(placed[i].size)).add<Image>();
    image.sprite = std::string(placed[i].name);
    image.cornerRadius = placed[i].size / 4.0f;
  }
  box("Unknown", unknown.min, glm::vec2(96)).add<Image>().sprite = std::string(unknown.name);
  const PixelImage img = capture();
  const std::filesystem::path sheet = std::filesystem::path(KELVORA_BINARY).parent_path() / "ui_icons.png";
  img.writePng(sheet.string());

  EXPECT_EQ(readCell(img, unknown.min, 96).lit, readCell(img, placed[0].min, 96).lit) << "an unknown sprite is no plain box";
  for (int size : {96, 48}) {
    std::vector<std::pair<std::string_view, Cell>> cells;
    for (const Placed& p : placed)
      if (p.size == size) cells.emplace_back(p.name, readCell(img, p.min, size));
    const int area = size * size;
    for (const auto& [name, c] : cells) {
      const std::string what = "\"" + std::string(name) + "\" at " + std::to_string(size);
      EXPECT_GT(c.count, area / 10) << what << " is (nearly) empty";
      if (name.size() > 0 && name != "rounded") {
        EXPECT_LT(c.count, area * 9 / 10) << what << " fills its cell like a box";
      }
      EXPECT_GT(c.partial, size / 2) << what << " has hard edges";
    }
    // Pairwise: masks differ in more than 2 % of the cell.
    for (size_t a = 0; a < cells.size(); ++a)
      for (size_t b = a + 1; b < cells.size(); ++b) {
        int differ = 0;
        for (size_t k = 0; k < cells[a].second.lit.size(); ++k) differ += cells[a].second.lit[k] != cells[b].second.lit[k];
        EXPECT_GT(differ, area / 50) << "\"" << cells[a].first << "\" and \"" << cells[b].first << "\" look alike at "
                                     << size << " (sheet: " << sheet << ")";
      }
  }
}

TEST_F(RenderUiTest, RoundedCornersFollowTheRadiusAndOutlinesLieInsideTheEdge) {
  // Two 200x100 boxes at (100, 800) and (400, 800): radius 32, and radius 0 with a 6 px outline.
  Image& round = box("Round", {100, 800}, {200, 100}).add<Image>();
  round.sprite = "rounded";
  round.cornerRadius = 32;
  Image& square = box("Square", {400, 800}, {200, 100}).add<Image>();
  square.sprite = "rounded";
  square.cornerRadius = 0;
  square.outlineWidth = 6;
  square.outlineColor = {1, 0, 0, 1};
  const PixelImage img = capture();
  auto at = [&](float x, float y) { return img.at(static_cast<int>(x), kH - 1 - static_cast<int>(y)); };
  EXPECT_LT(luminance(at(104, 804)), 0.2f);  // cut away by the 32 px corner
  EXPECT_GT(luminance(at(112, 812)), 0.8f);  // inside the corner's arc (4 px in along the diagonal)
  EXPECT_GT(luminance(at(200, 802)), 0.8f);  // along the edge the box is whole
  EXPECT_GT(luminance(at(403, 803)), 0.2f);  // a square corner is whole
  const Color edge = at(500, 803), inside = at(500, 812);
  EXPECT_GT(edge.r, 0.8f);
  EXPECT_LT(edge.g, 0.2f);
  EXPECT_GT(inside.g, 0.8f);  // white inside the outline
}

TEST_F(RenderUiTest, TextsAreBoldOutlinedAndScaledWithTheirParent) {
  auto label = [&](const std::string& name, glm::vec2 min, Object* parent = nullptr) -> Text& {
    Text& t = box(name, min, {600, 100}, parent).add<Text>();
    t.text = "Tap to start";
    t.fontSize = 64;
    return t;
  };
  // Lit pixels of a row band (reference y0..y1), and dark ones, and their horizontal extent.
  struct Ink {
    int lit = 0, dark = 0, minX = kW, maxX = -1;
  };
  auto ink = [&](const PixelImage& img, float y0, float y1) {
    Ink k;
    for (int y = kH - 1 - static_cast<int>(y1); y <= kH - 1 - static_cast<int>(y0); ++y)
      for (int x = 0; x < kW; ++x) {
        const float l = luminance(img.at(x, y));
        if (l > 0.6f) {
          ++k.lit;
          k.minX = std::min(k.minX, x);
          k.maxX = std::max(k.maxX, x);
        }
        k.dark += l < 0.12f;
      }
    return k;
  };
  Image& grey = box("Grey", {0, 0}, {720, 1280}).add<Image>();
  grey.color = {0.4f, 0.4f, 0.45f, 1};
  label("Regular", {60, 1000});
  Text& bold = label("Bold", {60, 800});
  bold.bold = true;
  Text& outlined = label("Outlined", {60, 600});
  outlined.outlineWidth = 3;
  Object& half = box("Half", {60, 400}, {600, 100});
  half.get<UiRect>()->pivot = {0.5f, 0.5f};
  half.get<UiRect>()->offset = {360, 450};
  half.setLocalScale({0.5f, 0.5f, 1});
  label("Scaled", {0, 0}, &half);
  Text& full = label("Full", {60, 200});
  full.singleLine = true;
  Text& shadowed = label("Shadowed", {60, 1150});
  shadowed.shadowOffset = {4, -4};
  shadowed.shadowColor = {0, 0, 0, 1};
  const PixelImage img = capture();
  img.writePng((std::filesystem::path(KELVORA_BINARY).parent_path() / "ui_texts.png").string());

  const Ink r = ink(img, 1000, 1100), b = ink(img, 800, 900), o = ink(img, 600, 700);
  const Ink s = ink(img, 400, 500), f = ink(img, 200, 300), sh = ink(img, 1150, 1250);
  EXPECT_GT(r.lit, 1500);
  EXPECT_GT(b.lit, r.lit * 1.2) << "bold strokes are no heavier";
  EXPECT_EQ(r.dark, 0);
  EXPECT_GT(o.dark, r.lit / 2) << "no dark outline round the outlined text";
  EXPECT_GT(sh.dark, r.lit / 4) << "no shadow under the shadowed text";
  EXPECT_GT(sh.lit, r.lit * 0.8) << "the shadow covers the text";
  // Half the size about the parent's centre: half as wide, still centred.
  EXPECT_NEAR(s.maxX - s.minX, (f.maxX - f.minX) / 2.0, 4.0);
  EXPECT_NEAR((s.maxX + s.minX) / 2.0, (f.maxX + f.minX) / 2.0, 4.0);
  EXPECT_NEAR(s.lit, f.lit / 4.0, f.lit / 10.0);
}

TEST_F(RenderUiTest, TheFontAtlasLetsItsPixelsGoOnceUploaded) {
  FontAtlas atlas;
  EXPECT_EQ(atlas.pixelBytesHeld(), size_t(FontAtlas::kAtlasWidth) * FontAtlas::kAtlasHeight);
  EXPECT_NE(atlas.texture(), 0u);
  EXPECT_EQ(atlas.pixelBytesHeld(), 0u);
  EXPECT_EQ(atlas.texture(), atlas.texture()) << "uploaded once";
}

}  // namespace
}  // namespace kelvora
