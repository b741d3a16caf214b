/*
 * Pairs a colour texture with a depth renderbuffer in one framebuffer and copies the colour back
 * into a PixelImage. Drawing is done by whoever binds framebuffer(), so read() returns whatever
 * was last drawn there. Building, reading and destroying it all need the owning GL context to be
 * current.
 */
#include "engine/platform/offscreen_target.h"

#include <algorithm>
#include <string>

#include "engine/render/gl_program.h"

namespace kelvora {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has only level 0, while GL's default minifying filter expects mipmaps, so a filter
  // without them is set.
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
  // The status is that of the framebuffer bound now, so it is taken before binding 0, and binding
  // 0 comes before the throw.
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
  // Rows are packed with no padding, which matches the width * height * 4 bytes allocated above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  img.rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  // GL returns the bottom row first, so the rows are copied in reverse: at height 1280, picture
  // row 0 comes from GL row 1279.
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row), row,
                img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  // The picture is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace kelvora
