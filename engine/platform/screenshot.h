#pragma once
// Screenshots: the engine's current state drawn into an offscreen framebuffer and read back,
// written as PNG with stb_image_write. No display is needed: the GL context comes from a hidden
// window on SDL's offscreen driver (Mesa llvmpipe through EGL), unless SDL_VIDEODRIVER says
// otherwise (e.g. x11 under Xvfb).
//
//   Screenshot shot(engine, 720, 1280);   // throws RenderError when no GL context exists
//   ... run frames (shot.renderer() does not draw them) ...
//   shot.capture().writePng("frame.png");
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/color.h"

namespace kelvora {

class Engine;
class GlWindow;
class Renderer;

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top of the picture down

  // 0..1 per channel; (0, 0) is the top-left pixel.
  Color at(int x, int y) const;
  // Throws std::runtime_error when the file cannot be written.
  void writePng(const std::string& file) const;
};

// A colour and depth framebuffer of a fixed size in the current GL context.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  GLuint framebuffer() const { return fbo_; }
  PixelImage read() const;

 private:
  int width_, height_;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

class Screenshot {
 public:
  Screenshot(Engine& engine, int width, int height);
  ~Screenshot();
  Renderer& renderer() { return *renderer_; }
  // Draws one frame of the engine as it stands and reads it back.
  PixelImage capture();

 private:
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace kelvora
