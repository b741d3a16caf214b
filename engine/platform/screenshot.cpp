/*
 * Sets up a hidden window for its GL context, a framebuffer target and a renderer pointed at that
 * target, then draws and reads back on request.
 */
#include "engine/platform/screenshot.h"

#include "engine/platform/gl_window.h"
#include "engine/platform/offscreen_target.h"
#include "engine/render/renderer.h"

namespace kelvora {

Screenshot::Screenshot(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) throw RenderError("a screenshot needs a positive size");
  GlWindowOptions o;
  // The window only supplies the context; the picture's size comes from the target and the
  // renderer's output size.
  o.width = 16;
  o.height = 16;
  o.hidden = true;
  o.resizable = false;
  o.offscreen = true;
  o.vsync = false;
  std::string why;
  window_ = GlWindow::open(o, why);
  if (!window_) throw RenderError(why);
  target_ = std::make_unique<OffscreenTarget>(width, height);
  renderer_ = std::make_unique<Renderer>(engine);
  renderer_->autoDraw = false;
  renderer_->setTarget(target_->framebuffer());
  renderer_->setOutputSize(width, height);
}

Screenshot::~Screenshot() {
  // GL objects go before the context that owns them.
  renderer_.reset();
  target_.reset();
}

PixelImage Screenshot::capture() {
  renderer_->drawFrame();
  // Waits until the GPU has finished drawing before the pixels are read.
  glFinish();
  return target_->read();
}

}  // namespace kelvora
