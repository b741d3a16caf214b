/*
 * Looks up single pixels in a tightly packed RGBA buffer and hands the same buffer to
 * stb_image_write.
 */
#include "engine/platform/pixel_image.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace kelvora {

Color PixelImage::at(int x, int y) const {
  // No bounds check: at width 720, pixel (2, 1) starts at byte (720 + 2) * 4 = 2888.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void PixelImage::writePng(const std::string& file) const {
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4))
    throw std::runtime_error("cannot write " + file);
}

}  // namespace kelvora
