#pragma once
// Screenshots: the engine's current state drawn into an offscreen framebuffer and read back,
// written as PNG with stb_image_write. No display is needed: the GL context comes from a hidden
// window on SDL's offscreen driver (Mesa llvmpipe through EGL), unless SDL_VIDEODRIVER says
// otherwise (e.g. x11 under Xvfb).
//
//   Screenshot shot(engine, 720, 1280);   // throws RenderError when no GL context exists
//   ... run frames (shot.renderer() does not draw them) ...
//   shot.capture().writePng("frame.png");
#include <memory>

#include "engine/platform/pixel_image.h"

namespace kelvora {

class Engine;
class GlWindow;
class OffscreenTarget;
class Renderer;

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
