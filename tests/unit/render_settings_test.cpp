// The quality the renderer picks for the GL renderer it runs on, and its log line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render_settings.h"

namespace kelvora {
namespace {

TEST(RenderSettings, SoftwareRasterisersGetOneSampleWithSmoothingAndGpusMultisampling) {
  unsetenv("KELVORA_RENDER_QUALITY");
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software);
    const RenderSettings s = settingsFor(qualityFor(c.renderer));
    EXPECT_EQ(s.samples, c.software ? 1 : 4);
    EXPECT_EQ(s.edgeSmoothing, c.software);
    EXPECT_EQ(describe(s), c.software ? "1 sample, edge smoothing" : "4x multisampling");
  }
}

TEST(RenderSettings, TheEnvironmentOverridesTheChoiceAndAnUnknownValueIsIgnored) {
  setenv("KELVORA_RENDER_QUALITY", "full", 1);
  EXPECT_EQ(qualityFor("llvmpipe"), RenderQuality::Full);
  setenv("KELVORA_RENDER_QUALITY", "Software", 1);
  EXPECT_EQ(qualityFor("NVIDIA GeForce GTX 1060"), RenderQuality::Software);
  setenv("KELVORA_RENDER_QUALITY", "fastest", 1);
  EXPECT_EQ(qualityFor("llvmpipe"), RenderQuality::Software);
  unsetenv("KELVORA_RENDER_QUALITY");
}

}  // namespace
}  // namespace kelvora
