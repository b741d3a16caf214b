#pragma once
// OffscreenTarget: a colour and depth framebuffer of a fixed size in the current GL context,
// read back top row first.
#include <epoxy/gl.h>

#include "engine/platform/pixel_image.h"

namespace kelvora {

class OffscreenTarget {
 public:
  // Throws RenderError when the GPU cannot give a complete framebuffer of that size.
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

}  // namespace kelvora
