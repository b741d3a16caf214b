#pragma once
// UiRenderer: draws the shown canvases over the 3D image in window pixels. Images are shapes
// with their fill method applied in the fragment shader (tinted by a button's look), texts are
// glyph quads from the font atlas, scroll views clip their content with the scissor. Quads are
// batched; a batch ends where the clip changes. Needs a current GL context.
//
// The font loads at the first text drawn; when DejaVu Sans is missing the error is logged
// once and texts are not drawn (everything else is).
#include <functional>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/color.h"
#include "engine/render/gl_program.h"
#include "engine/core/rect.h"
#include "engine/input/reference_viewport.h"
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

  // Lines of `text` as drawn in a box `width` wide at `fontSize`: split at '\n' and wrapped
  // between words (a single word wider than the box stays whole). Needs the font.
  std::vector<std::string> layoutLines(const std::string& text, float fontSize, float width);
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
    float w, h, clockwise;
  };
  void drawImage(const Image& image, const Rect& area, Color tint);
  void drawText(const Text& text, const Rect& area);
  void pushQuad(const Rect& window, glm::vec2 uvMin, glm::vec2 uvMax, const Color& c, float kind, float method,
                float amount, float origin, float clockwise);
  void setClip(const Rect& reference);
  void flush();
  // Draws a CameraView's camera and puts the UI's drawing state back.
  void drawView(const Camera& camera, const Rect& area, const Rect& clip);

  GlProgram program_;
  GLint windowSizeLoc_ = -1, fontLoc_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<FontAtlas> font_;
  bool fontFailed_ = false;
  std::vector<Vertex> vertices_;
  std::vector<UiElement> elements_;
  std::vector<Canvas*> canvases_;
  Rect clip_;
  bool hasClip_ = false;
  ReferenceViewport viewport_;
  int drawCalls_ = 0;
  ViewDrawer viewDrawer_;
};

}  // namespace kelvora
