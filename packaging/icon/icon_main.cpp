// kelvora_icon_tool OUTDIR: draws the game's icon at every size the desktop's hicolor theme
// uses and writes OUTDIR/<n>x<n>/apps/kelvora.png, the layout the theme installs as is.
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "packaging/icon/kelvora_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvora_icon_tool OUTDIR\n");
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string n = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto pixels = kelvora::icon::drawKelvoraIcon(size).rgba();
    const std::string file = (folder / "kelvora.png").string();
    if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
      std::fprintf(stderr, "kelvora_icon_tool: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
