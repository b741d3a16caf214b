#pragma once
// UiRenderer: draws the shown canvases over the 3D image in window pixels, element by element
// as the shared UI walk (ui_tree.h) lists them, with its scales and alphas. Images are shapes
// computed in the fragment shader (ui_shader_sources.h) with their fill method, corner radius
// and outline, tinted by a button's look; texts are glyph quads from the font atlas, laid out
// by text_layout.h, with an optional outline and shadow; scroll views clip their content with
// the scissor. Quads are batched; a batch ends where the clip or the shader family (shapes,
// icons, glyphs, outlined glyphs) changes. Needs a current GL context.
//
// A text's lines are laid out again only when its string, size, width or style change, so a
// frame of unchanged texts allocates nothing. The font loads at the first text drawn; when DejaVu Sans is missing the error is logged
// once and texts are not drawn (everything else is).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/color.h"
#include "engine/input/reference_viewport.h"
#include "engine/render/gl_program.h"
#include "engine/core/rect.h"
#include "engine/ui/ui_tree.h"

namespace kelvora {

class Camera;
class Engine;
class FontAtlas;
class Image;
class Text;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws every shown canvas; returns the number of draw calls made.
  int draw(const Engine& engine, const ReferenceViewport& viewport);

  // Reference pixels up from the layout's foot that opaque plain boxes of the shown canvases
  // cover across the layout's whole width (an ad banner; a full-screen page covers all 1280):
  // whatever is drawn under them there is never seen. 0 when nothing covers the foot.
  float coveredFoot(const Engine& engine);

  // Lines of `text` as drawn in a box `width` wide at `fontSize` (see layoutTextLines). Needs
  // the font.
  std::vector<std::string> layoutLines(const std::string& text, float fontSize, float width, bool bold = false,
                                       bool singleLine = false);
  bool fontReady();

  // Draws a camera's view into `area` (window pixels), clipped to `clip` (window pixels); the
  // renderer provides it. CameraView elements draw through it in their place among the UI.
  using ViewDrawer = std::function<void(const Camera& camera, const Rect& area, const Rect& clip)>;
  void setViewDrawer(ViewDrawer drawer) { viewDrawer_ = std::move(drawer); }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float kind, method, amount, origin;
    float w, h, clockwise, radius;
    float outlineR, outlineG, outlineB, outlineA;
    float box[4];
    float outline;
  };
  // Everything of a quad but its corners.
  struct QuadLook {
    int family = 0;  // shaders::UiShaderFamily
    Color color;
    float kind = 0, method = 0, amount = 1, origin = 0, clockwise = 1;
    float radius = 0;   // window pixels
    float outline = 0;  // window pixels (atlas texels for glyphs)
    Color outlineColor;
    glm::vec2 boxMin{0.0f}, boxMax{0.0f};  // glyphs: atlas uv
  };
  // The lines of one Text as last laid out, with what they were laid out from.
  struct Layout {
    std::string text;
    float fontSize = 0, width = 0;
    bool bold = false, singleLine = false;
    std::vector<std::string> lines;
    bool used = false;  // drawn this frame; entries of texts no longer drawn are dropped
  };
  const std::vector<std::string>& linesOf(const Text& text, float width);
  void drawImage(const Image& image, const UiElement& e, Color tint);
  void drawText(const Text& text, const UiElement& e);
  void pushGlyphs(const Text& text, const UiElement& e, const std::vector<std::string>& lines, glm::vec2 shift,
                  const Color& color, const Color& outlineColor);
  // `window` corners in window pixels; `size` the shape's size (w, h) for the shader.
  void pushQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 size, const QuadLook& look);
  // The GL state the UI draws with: blending on, depth and culling off, the font bound, no clip;
  // the next quad binds its program again.
  void useUiState();
  void setClip(const Rect& reference);
  void flush();
  // Draws a CameraView's camera and puts the UI's drawing state back.
  void drawView(const Camera& camera, const Rect& area, const Rect& clip);

  struct Program {
    GlProgram program;
    GLint windowSize = -1, font = -1;
  };
  std::array<Program, 4> programs_;
  int batchFamily_ = -1;  // the family of the quads waiting in vertices_
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<FontAtlas> font_;
  bool fontFailed_ = false;
  std::vector<Vertex> vertices_;
  std::unordered_map<const Text*, Layout> layouts_;
  std::vector<UiElement> elements_;
  std::vector<Canvas*> canvases_;
  std::vector<glm::vec2> covers_;  // coveredFoot's opaque full-width spans (bottom, top)
  Rect clip_;
  bool hasClip_ = false;
  ReferenceViewport viewport_;
  int drawCalls_ = 0;
  ViewDrawer viewDrawer_;
};

}  // namespace kelvora
