/*
 * Draws the canvases' images, texts and camera views by gathering quads into one vertex batch.
 * draw collects each canvas's elements and turns their components into quads through pushQuad; the
 * batch is flushed before the program, the clip or a camera view changes the GL state it was
 * gathered under, which keeps the painting order. Text layouts are cached between frames and
 * dropped once a frame goes by without them. coveredFoot draws nothing, but it shares the canvas
 * and element lists with draw, so neither may run inside the other.
 */
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/font_atlas.h"
#include "engine/render/camera.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_shader_sources.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kelvora {

namespace {

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// A button's look on what it shows (white where there is no button).
Color tintOf(const Object& o) {
  // A disabled Button component leaves the look white. On an enabled one, not being interactable
  // outranks being pressed.
  if (const Button* b = o.get<Button>(); b && b->enabled())
    return !b->interactable ? b->disabledTint : b->pressed() ? b->pressedTint : b->normalTint;
  return {1, 1, 1, 1};
}

constexpr float kEdge = 1.0f;  // window pixels a shape's quad reaches past its rect, for the smoothed edge
// A multiple of 6, the vertices of one quad, so a batch ends on a whole quad.
constexpr size_t kBatchVertices = 6 * 1024;  // a batch of 1024 quads is drawn at once

}  // namespace

// Needs a current GL context, as it compiles the programs and creates the buffers.
UiRenderer::UiRenderer() {
  static_assert(shaders::kUiShaderFamilies == std::tuple_size_v<decltype(programs_)>);
  for (int f = 0; f < shaders::kUiShaderFamilies; ++f) {
    Program& p = programs_[static_cast<size_t>(f)];
    const std::string fragment = shaders::uiFragmentSource(static_cast<shaders::UiShaderFamily>(f));
    p.program = GlProgram("ui " + std::to_string(f), shaders::kUiVertex, fragment.c_str());
    p.windowSize = p.program.uniform("uWindowSize");
    p.font = p.program.uniform("uFont");
  }
  // Sets the capacity that pushQuad checks to decide when a batch is full.
  vertices_.reserve(kBatchVertices);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Each attribute reads up to four neighbouring floats from the named field on: the one at kind
  // also carries method, amount and origin, in the order pushQuad fills them. Reordering Vertex
  // would feed the shader wrong values without a compile error. The calls also record vbo_ in the
  // VAO, so it must be bound here.
  auto attrib = [&](GLuint index, GLint n, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, x));
  attrib(1, 2, offsetof(Vertex, u));
  attrib(2, 4, offsetof(Vertex, r));
  attrib(3, 4, offsetof(Vertex, kind));
  attrib(4, 4, offsetof(Vertex, w));
  attrib(5, 4, offsetof(Vertex, outlineR));
  attrib(6, 4, offsetof(Vertex, box));
  attrib(7, 1, offsetof(Vertex, outline));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

// The atlas is built when a text first needs it. A RenderError is remembered, so it is logged once
// and not retried each frame; images are still drawn.
bool UiRenderer::fontReady() {
  if (font_) return true;
  if (fontFailed_) return false;
  try {
    font_ = std::make_unique<FontAtlas>();
    if (font_->boldMissing()) Log::error("DejaVu Sans Bold was not found: bold texts are drawn regular");
  } catch (const RenderError& e) {
    fontFailed_ = true;
    Log::error(std::string("texts are not drawn: ") + e.what());
  }
  return font_ != nullptr;
}

// Returns the number of batches flushed here; what the view drawer issues itself is not counted.
int UiRenderer::draw(const Engine& engine, const ReferenceViewport& viewport) {
  viewport_ = viewport;
  drawCalls_ = 0;
  canvasesInDrawOrder(engine, canvases_);
  if (canvases_.empty()) return 0;

  // Uniform values belong to a program, so each one is bound in turn to receive the current window
  // size. useUiState then forgets the bound program, so the first quad binds its own.
  for (Program& p : programs_) {
    p.program.use();
    glUniform2f(p.windowSize, viewport.windowSize.x, viewport.windowSize.y);
    glUniform1i(p.font, 0);
  }
  useUiState();

  for (Canvas* canvas : canvases_) {
    elements_.clear();
    collectUiElements(*canvas, elements_);
    for (const UiElement& e : elements_) {
      // Skipped before setClip, so an element that cannot be seen does not split the batch.
      if (e.clip.empty() || e.area.intersect(e.clip).empty()) continue;
      setClip(e.clip);
      Object& o = *e.object;
      const Color tint = tintOf(o);
      // Components paint in their order on the object, later ones over earlier ones.
      for (const auto& c : o.components()) {
        if (!c->enabled() || c->isDestroyed()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) drawImage(*img, e, tint);
        else if (auto* txt = dynamic_cast<const Text*>(c.get())) drawText(*txt, e);
        else if (auto* view = dynamic_cast<const CameraView*>(c.get()))
          if (const Camera* cam = view->liveCamera()) drawView(*cam, e.area, e.clip);
      }
    }
  }
  // The last batch has to go out while blending, scissor and VAO are still set.
  flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // Reads each layout's used mark and clears it for the next frame in one step. Entries linesOf
  // did not touch in this pass are erased, so those of destroyed texts do not pile up.
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = std::exchange(it->second.used, false) ? std::next(it) : layouts_.erase(it);
  return drawCalls_;
}

// Finds how far up from the bottom of the reference screen opaque images hide everything, in
// reference pixels with y upwards. Covers of 0..100, 100..300 and 400..500 give 300: the gap at
// 300 ends the run.
float UiRenderer::coveredFoot(const Engine& engine) {
  canvasesInDrawOrder(engine, canvases_);
  covers_.clear();
  for (Canvas* canvas : canvases_) {
    elements_.clear();
    collectUiElements(*canvas, elements_);
    for (const UiElement& e : elements_) {
      const Rect& a = e.area;
      constexpr float kSlack = 0.5f;  // reference pixels of rounding in the layout
      // Counts only an element that spans the full width and is not cut by its clip, within half a
      // pixel.
      if (a.min.x > kSlack || a.max.x < ReferenceViewport::kWidth - kSlack || a.min.x < e.clip.min.x - kSlack ||
          a.max.x > e.clip.max.x + kSlack || a.min.y < e.clip.min.y - kSlack || a.max.y > e.clip.max.y + kSlack)
        continue;
      const Image* img = e.object->get<Image>();
      if (!img || !img->enabled() || img->isDestroyed()) continue;
      // Opaque to the last pixel: a plain box (its smoothed edge lies outside the rect), whole,
      // its colour and any outline at full alpha.
      const float alpha = tintOf(*e.object).a * e.alpha;
      if (spriteIndex(img->sprite) != 0 || img->fillAmount() < 1.0f || img->color.a * alpha < 1.0f ||
          (img->outlineWidth > 0.0f && img->outlineColor.a * alpha < 1.0f))
        continue;
      covers_.push_back({a.min.y, a.max.y});
    }
  }
  // Sorted by lower edge, the spans can be joined in one pass; max keeps a short span inside a
  // taller one from lowering the result.
  std::sort(covers_.begin(), covers_.end(), [](glm::vec2 p, glm::vec2 q) { return p.x < q.x; });
  float foot = 0.0f;
  for (glm::vec2 c : covers_) {
    if (c.x > foot + 0.5f) break;  // a gap: what lies above it is not covered from the foot
    foot = std::max(foot, c.y);
  }
  // An image may reach past the top of the screen, so the result is capped at its height.
  return std::min(foot, ReferenceViewport::kHeight);
}

void UiRenderer::drawView(const Camera& camera, const Rect& area, const Rect& clip) {
  if (!viewDrawer_) return;
  // Quads gathered so far lie beneath the view and must be drawn before it.
  flush();
  viewDrawer_(camera, viewport_.toWindow(area), viewport_.toWindow(clip));
  // Back to the UI's state: the next quad binds its program again, the next element its clip.
  glViewport(0, 0, static_cast<GLsizei>(viewport_.windowSize.x), static_cast<GLsizei>(viewport_.windowSize.y));
  useUiState();
}

// Sets all the GL state the UI quads rely on and forgets what was cached about it. Family -1
// matches no quad, so the next pushQuad binds a program, and clearing hasClip_ makes the next
// setClip set the scissor even for the same rect.
void UiRenderer::useUiState() {
  batchFamily_ = -1;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_ ? font_->texture() : 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha adds up as coverage: 0.5 drawn over 0
  // leaves 0.5, where the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  hasClip_ = false;
  glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::setClip(const Rect& reference) {
  if (hasClip_ && clip_ == reference) return;
  // The queued quads belong to the old clip, so they are drawn before the scissor moves. An equal
  // rect returns above and keeps the batch going.
  flush();
  clip_ = reference;
  hasClip_ = true;
  const Rect w = viewport_.toWindow(reference);
  glEnable(GL_SCISSOR_TEST);
  // Rounded outwards so that partly covered pixels stay: 10.3 to 20.2 becomes x = 10, width 11.
  const int x0 = static_cast<int>(std::floor(w.min.x)), y0 = static_cast<int>(std::floor(w.min.y));
  const int x1 = static_cast<int>(std::ceil(w.max.x)), y1 = static_cast<int>(std::ceil(w.max.y));
  // glScissor rejects negative sizes, hence the max with 0.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::drawImage(const Image& image, const UiElement& e, Color tint) {
  QuadLook look;
  look.color = faded(times(image.color, tint), e.alpha);
  // A clear shape still draws its outline (a ring round something else).
  const bool outlined = image.outlineWidth > 0.0f && image.outlineColor.a * e.alpha > 0.0f;
  if ((look.color.a <= 0.0f && !outlined) || image.fillAmount() <= 0.0f) return;
  // Turns lengths in the element's own units into window pixels, the unit of the size passed on
  // with them.
  const float lengthScale = e.transform.lengthScale() * viewport_.scale;
  look.kind = static_cast<float>(spriteIndex(image.sprite));
  look.family = static_cast<int>(shaders::uiShaderFamily(look.kind, false));
  look.method = static_cast<float>(static_cast<int>(image.fillMethod));
  look.amount = image.fillAmount();
  look.origin = static_cast<float>(image.fillOrigin);
  look.clockwise = image.clockwise ? 1.0f : 0.0f;
  look.radius = std::max(0.0f, image.cornerRadius) * lengthScale;
  look.outline = std::max(0.0f, image.outlineWidth) * lengthScale;
  look.outlineColor = faded(times(image.outlineColor, tint), e.alpha);
  // The quad reaches a pixel past the rect so the smoothed edge is not cut off; the local
  // coordinates run past 0..1 to match.
  const Rect w = viewport_.toWindow(e.area);
  const glm::vec2 size = w.size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // One pixel as a share of the rect: for a width of 100 it is 0.01, so u runs from -0.01 to 1.01.
  const glm::vec2 reach = glm::vec2(kEdge) / size;
  glm::vec2 uvMin = -reach, uvMax = glm::vec2(1.0f) + reach;
  // Swaps only the u coordinates; the quad stays where it is.
  if (image.mirrored) std::swap(uvMin.x, uvMax.x);
  pushQuad(w.min - kEdge, w.max + kEdge, uvMin, uvMax, size, look);
}

std::vector<std::string> UiRenderer::layoutLines(const std::string& text, float fontSize, float width, bool bold,
                                                 bool singleLine) {
  if (!fontReady()) return {};
  return layoutTextLines(*font_, text, fontSize, width, bold ? FontWeight::Bold : FontWeight::Regular, singleLine);
}

void UiRenderer::drawText(const Text& text, const UiElement& e) {
  if (text.text.empty() || text.color.a * e.alpha <= 0.0f || text.fontSize <= 0.0f || !fontReady()) return;
  // The atlas may have been loaded just now, after useUiState bound texture 0.
  glBindTexture(GL_TEXTURE_2D, font_->texture());
  // Laid out at the element's own size, then mapped through its scales to the window.
  const std::vector<std::string>& lines = linesOf(text, e.rest.width());
  // The shadow goes first so that the text covers it. Its outline takes the shadow colour too,
  // which makes glyph and outline one silhouette.
  if (text.shadowOffset != glm::vec2(0.0f) && text.shadowColor.a > 0.0f)
    pushGlyphs(text, e, lines, text.shadowOffset, faded(text.shadowColor, e.alpha), faded(text.shadowColor, e.alpha));
  pushGlyphs(text, e, lines, glm::vec2(0.0f), faded(text.color, e.alpha), faded(text.outlineColor, e.alpha));
}

const std::vector<std::string>& UiRenderer::linesOf(const Text& text, float width) {
  Layout& l = layouts_[&text];
  l.used = true;
  // An empty list marks a new entry, as a layout always has at least one line. Colour and
  // alignment are not compared because they do not affect the breaks; pushGlyphs applies them on
  // each draw.
  if (l.lines.empty() || l.text != text.text || l.fontSize != text.fontSize || l.width != width ||
      l.bold != text.bold || l.singleLine != text.singleLine) {
    l.text = text.text;
    l.fontSize = text.fontSize;
    l.width = width;
    l.bold = text.bold;
    l.singleLine = text.singleLine;
    l.lines = layoutTextLines(*font_, text.text, text.fontSize, width, text.bold ? FontWeight::Bold : FontWeight::Regular,
                              text.singleLine);
  }
  return l.lines;
}

void UiRenderer::pushGlyphs(const Text& text, const UiElement& e, const std::vector<std::string>& lines,
                            glm::vec2 shift, const Color& color, const Color& outlineColor) {
  const FontWeight weight = text.bold ? FontWeight::Bold : FontWeight::Regular;
  const float size = text.fontSize;
  const Rect& area = e.rest;
  const float lineHeight = font_->lineHeight() * size;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Centres the block of lines vertically. With size 20, a line height of 1.2, an ascent of 0.9
  // and two lines about y = 100, the block's top is 124 and the baselines are 106 and 82.
  float baseline = area.center().y + blockHeight * 0.5f - font_->ascent() * size + shift.y;
  // The outline grows every glyph quad by its width; in atlas texels it does not depend on scale.
  const float grow = std::max(0.0f, text.outlineWidth);
  QuadLook look;
  look.color = color;
  look.kind = shaders::kGlyphKind;
  // The width as a share of the font size, in baked pixels: an outline of 2 at size 20 is a tenth
  // of kBakePixels.
  look.outline = grow * FontAtlas::kBakePixels / size;
  look.outlineColor = grow > 0.0f ? outlineColor : Color{};
  look.family = static_cast<int>(shaders::uiShaderFamily(look.kind, grow > 0.0f));
  const glm::vec2 growUv = glm::vec2(look.outline) / glm::vec2(FontAtlas::kAtlasWidth, FontAtlas::kAtlasHeight);
  for (const std::string& line : lines) {
    const float w = font_->measure(line, size, weight);
    float pen = (text.align == TextAlign::Left    ? area.min.x
                 : text.align == TextAlign::Right ? area.max.x - w
                                                  : area.center().x - w * 0.5f) +
                shift.x;
    // nextCodepoint moves i on, so the loop has no step of its own.
    for (size_t i = 0; i < line.size();) {
      const FontAtlas::Glyph& g = font_->glyph(FontAtlas::nextCodepoint(line, i), weight);
      // A glyph with an empty quad, such as a space, only moves the pen.
      if (g.quadMax.x > g.quadMin.x) {
        const glm::vec2 lo{pen + g.quadMin.x * size - grow, baseline + g.quadMin.y * size - grow};
        const glm::vec2 hi{pen + g.quadMax.x * size + grow, baseline + g.quadMax.y * size + grow};
        look.boxMin = g.uvMin;
        look.boxMax = g.uvMax;
        // Atlas rows run downwards: the quad's bottom edge samples the larger v.
        pushQuad(viewport_.toWindow(e.transform.apply(lo)), viewport_.toWindow(e.transform.apply(hi)),
                 {g.uvMin.x - growUv.x, g.uvMax.y + growUv.y}, {g.uvMax.x + growUv.x, g.uvMin.y - growUv.y},
                 glm::vec2(0.0f), look);
      }
      pen += g.advance * size;
    }
    baseline -= lineHeight;
  }
}

// Corners run from (min, uvMin) to (max, uvMax), so callers flip an image by swapping uv values. A
// quad of another shader family first draws the batch gathered for the old one.
void UiRenderer::pushQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 size,
                          const QuadLook& l) {
  if (l.family != batchFamily_) {
    flush();
    batchFamily_ = l.family;
    programs_[static_cast<size_t>(l.family)].program.use();
  }
  const Color& c = l.color;
  const Color& o = l.outlineColor;
  auto vertex = [&](float x, float y, float u, float v) {
    return Vertex{x,       y,        u,        v,           c.r,       c.g, c.b, c.a, l.kind,
                  l.method, l.amount, l.origin, size.x,      size.y,    l.clockwise, l.radius,
                  o.r,     o.g,      o.b,      o.a,         {l.boxMin.x, l.boxMin.y, l.boxMax.x, l.boxMax.y},
                  l.outline};
  };
  const Vertex corner[4] = {vertex(min.x, min.y, uvMin.x, uvMin.y), vertex(max.x, min.y, uvMax.x, uvMin.y),
                            vertex(max.x, max.y, uvMax.x, uvMax.y), vertex(min.x, max.y, uvMin.x, uvMax.y)};
  // A full buffer is drawn rather than grown: same state, same order, no allocation.
  if (vertices_.size() + 6 > vertices_.capacity()) flush();
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corner[k]);
}

// Relies on the VAO bound by useUiState and the program bound by pushQuad. An empty batch returns
// at once, so callers need not check and no draw call is counted.
void UiRenderer::flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) {
    // Allocates twice what is needed, so slightly larger batches later do not reallocate the
    // buffer.
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  // clear keeps the vector's capacity, which pushQuad's test for a full batch depends on.
  vertices_.clear();
}

}  // namespace kelvora
