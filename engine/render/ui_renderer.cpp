#include "engine/render/ui_renderer.h"

#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/font_atlas.h"
#include "engine/render/shader_sources.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kelvora {

namespace {

float shapeKind(const std::string& sprite) {
  if (sprite == "rounded") return 1;
  if (sprite == "circle") return 2;
  if (sprite == "ring") return 3;
  if (sprite == "star") return 4;
  if (sprite == "diamond") return 5;
  return 0;
}

constexpr float kGlyph = 9;

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiRenderer::UiRenderer() : program_("ui", shaders::kUiVertex, shaders::kUiFragment) {
  windowSizeLoc_ = program_.uniform("uWindowSize");
  fontLoc_ = program_.uniform("uFont");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  auto attrib = [&](GLuint index, GLint n, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, x));
  attrib(1, 2, offsetof(Vertex, u));
  attrib(2, 4, offsetof(Vertex, r));
  attrib(3, 4, offsetof(Vertex, kind));
  attrib(4, 3, offsetof(Vertex, w));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::fontReady() {
  if (font_) return true;
  if (fontFailed_) return false;
  try {
    font_ = std::make_unique<FontAtlas>();
  } catch (const RenderError& e) {
    fontFailed_ = true;
    Log::error(std::string("texts are not drawn: ") + e.what());
  }
  return font_ != nullptr;
}

int UiRenderer::draw(const Engine& engine, const ReferenceViewport& viewport) {
  viewport_ = viewport;
  drawCalls_ = 0;
  canvases_ = canvasesInDrawOrder(engine);
  if (canvases_.empty()) return 0;

  program_.use();
  glUniform2f(windowSizeLoc_, viewport.windowSize.x, viewport.windowSize.y);
  glUniform1i(fontLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  hasClip_ = false;
  glDisable(GL_SCISSOR_TEST);

  for (Canvas* canvas : canvases_) {
    elements_.clear();
    collectUiElements(*canvas, elements_);
    for (const UiElement& e : elements_) {
      if (e.clip.empty() || e.area.intersect(e.clip).empty()) continue;
      setClip(e.clip);
      Object& o = *e.object;
      Color tint{1, 1, 1, 1};
      if (const Button* b = o.get<Button>(); b && b->enabled())
        tint = !b->interactable ? b->disabledTint : b->pressed() ? b->pressedTint : b->normalTint;
      for (const auto& c : o.components()) {
        if (!c->enabled() || c->isDestroyed()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) drawImage(*img, e.area, tint);
        else if (auto* txt = dynamic_cast<const Text*>(c.get())) drawText(*txt, e.area);
        else if (auto* view = dynamic_cast<const CameraView*>(c.get()))
          if (const Camera* cam = view->liveCamera()) drawView(*cam, e.area, e.clip);
      }
    }
  }
  flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return drawCalls_;
}

void UiRenderer::drawView(const Camera& camera, const Rect& area, const Rect& clip) {
  if (!viewDrawer_) return;
  flush();
  viewDrawer_(camera, viewport_.toWindow(area), viewport_.toWindow(clip));
  // Back to the UI's state; the clip is set again by the next element.
  program_.use();
  glUniform2f(windowSizeLoc_, viewport_.windowSize.x, viewport_.windowSize.y);
  glUniform1i(fontLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glViewport(0, 0, static_cast<GLsizei>(viewport_.windowSize.x), static_cast<GLsizei>(viewport_.windowSize.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  hasClip_ = false;
  glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::setClip(const Rect& reference) {
  if (hasClip_ && clip_ == reference) return;
  flush();
  clip_ = reference;
  hasClip_ = true;
  const Rect w = viewport_.toWindow(reference);
  glEnable(GL_SCISSOR_TEST);
  const int x0 = static_cast<int>(std::floor(w.min.x)), y0 = static_cast<int>(std::floor(w.min.y));
  const int x1 = static_cast<int>(std::ceil(w.max.x)), y1 = static_cast<int>(std::ceil(w.max.y));
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::drawImage(const Image& image, const Rect& area, Color tint) {
  const Color c = times(image.color, tint);
  if (c.a <= 0.0f || image.fillAmount() <= 0.0f) return;
  pushQuad(viewport_.toWindow(area), {0, 0}, {1, 1}, c, shapeKind(image.sprite),
           static_cast<float>(static_cast<int>(image.fillMethod)), image.fillAmount(),
           static_cast<float>(image.fillOrigin), image.clockwise ? 1.0f : 0.0f);
}

std::vector<std::string> UiRenderer::layoutLines(const std::string& text, float fontSize, float width) {
  std::vector<std::string> lines;
  if (!fontReady()) return lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t i = 0;
    while (i <= paragraph.size()) {
      size_t space = paragraph.find(' ', i);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(i, space - i);
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && font_->measure(candidate, fontSize) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void UiRenderer::drawText(const Text& text, const Rect& area) {
  if (text.text.empty() || text.color.a <= 0.0f || text.fontSize <= 0.0f || !fontReady()) return;
  // Laid out in reference pixels, then mapped to the window.
  const float size = text.fontSize;
  const std::vector<std::string> lines = layoutLines(text.text, size, area.width());
  const float lineHeight = font_->lineHeight() * size;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float baseline = area.center().y + blockHeight * 0.5f - font_->ascent() * size;
  glBindTexture(GL_TEXTURE_2D, font_->texture());
  for (const std::string& line : lines) {
    const float w = font_->measure(line, size);
    float pen = text.align == TextAlign::Left    ? area.min.x
                : text.align == TextAlign::Right ? area.max.x - w
                                                 : area.center().x - w * 0.5f;
    for (size_t i = 0; i < line.size();) {
      const FontAtlas::Glyph& g = font_->glyph(FontAtlas::nextCodepoint(line, i));
      if (g.quadMax.x > g.quadMin.x) {
        const Rect quad{{pen + g.quadMin.x * size, baseline + g.quadMin.y * size},
                        {pen + g.quadMax.x * size, baseline + g.quadMax.y * size}};
        // Atlas rows run downwards: the quad's bottom edge samples uvMax.y.
        pushQuad(viewport_.toWindow(quad), {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, text.color, kGlyph, 0,
                 1, 0, 1);
      }
      pen += g.advance * size;
    }
    baseline -= lineHeight;
  }
}

void UiRenderer::pushQuad(const Rect& w, glm::vec2 uvMin, glm::vec2 uvMax, const Color& c, float kind, float method,
                          float amount, float origin, float clockwise) {
  const float sw = w.width(), sh = w.height();
  const Vertex corner[4] = {
      {w.min.x, w.min.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a, kind, method, amount, origin, sw, sh, clockwise},
      {w.max.x, w.min.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a, kind, method, amount, origin, sw, sh, clockwise},
      {w.max.x, w.max.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a, kind, method, amount, origin, sw, sh, clockwise},
      {w.min.x, w.max.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a, kind, method, amount, origin, sw, sh, clockwise},
  };
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corner[k]);
}

void UiRenderer::flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

}  // namespace kelvora
