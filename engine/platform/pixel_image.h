#pragma once
// PixelImage: a picture read back from the GPU, RGBA 8 bits a channel, written as PNG with
// stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace kelvora {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top of the picture down

  // 0..1 per channel; (0, 0) is the top-left pixel.
  Color at(int x, int y) const;
  // Throws std::runtime_error when the file cannot be written.
  void writePng(const std::string& file) const;
};

}  // namespace kelvora
