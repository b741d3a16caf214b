#include "engine/platform/screenshot.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/platform/gl_window.h"
#include "engine/render/renderer.h"

namespace kelvora {

Color PixelImage::at(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void PixelImage::writePng(const std::string& file) const {
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4))
    throw std::runtime_error("cannot write " + file);
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) throw RenderError("an offscreen framebuffer of " + std::to_string(width) + "x" +
                                   std::to_string(height) + " is not available");
}

OffscreenTarget::~OffscreenTarget() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &color_);
}

PixelImage OffscreenTarget::read() const {
  PixelImage img;
  img.width = width_;
  img.height = height_;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  img.rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row), row,
                img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  // The picture is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

Screenshot::Screenshot(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) throw RenderError("a screenshot needs a positive size");
  GlWindowOptions o;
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
  glFinish();
  return target_->read();
}

}  // namespace kelvora
