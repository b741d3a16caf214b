// The quality the renderer picks for the GL renderer it runs on, and its log line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render_settings.h"

namespace kelvora {
namespace {

TEST(RenderSettings, SoftwareRasterisersGetOneSampleAtASmallerScaleAndGpusMultisampling) {
  // A value left in the environment would override the choice by renderer name, which is what this
  // test looks at.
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
  // "LLVM 15.0.6" occurs in a software row and in a GPU row, so the mention of LLVM alone must not
  // decide.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software);
    const RenderSettings s = settingsFor(qualityFor(c.renderer));
    EXPECT_EQ(s.samples, c.software ? 1 : 4);
    EXPECT_EQ(s.sceneScale, c.software ? 0.8f : 1.0f);
    EXPECT_EQ(describe(s), c.software ? "1 sample, 3D image at 80 %" : "4x multisampling");
  }
}

// Edge smoothing is named only where it is drawn: one sample at full scale.
TEST(RenderSettings, TheLogLineNamesWhatIsDrawn) {
  // The second row has smoothing on but a reduced scale, so the line leaves smoothing out; the
  // fourth leaves it out because of its four samples.
  const struct {
    int samples;
    bool smoothing;
    float scale;
    const char* line;
  } cases[] = {
      {1, true, 1.0f, "1 sample, edge smoothing"},
      {1, true, 0.8f, "1 sample, 3D image at 80 %"},
      {1, false, 1.0f, "1 sample"},
      {4, true, 1.0f, "4x multisampling"},
      {4, false, 0.5f, "4x multisampling, 3D image at 50 %"},
  };
  for (const auto& c : cases) {
    RenderSettings s;
    s.samples = c.samples;
    s.edgeSmoothing = c.smoothing;
    s.sceneScale = c.scale;
    EXPECT_EQ(describe(s), c.line);
  }
}

TEST(RenderSettings, TheEnvironmentOverridesTheChoiceAndAnUnknownValueIsIgnored) {
  setenv("KELVORA_RENDER_QUALITY", "full", 1);
  // Each valid override asks for the opposite of what the renderer name would give, so a pass
  // cannot come from the automatic choice. The final 1 in setenv() replaces an existing value.
  EXPECT_EQ(qualityFor("llvmpipe"), RenderQuality::Full);
  setenv("KELVORA_RENDER_QUALITY", "Software", 1);
  EXPECT_EQ(qualityFor("NVIDIA GeForce GTX 1060"), RenderQuality::Software);
  setenv("KELVORA_RENDER_QUALITY", "fastest", 1);
  // With "fastest" the result is again the one llvmpipe gets by itself.
  EXPECT_EQ(qualityFor("llvmpipe"), RenderQuality::Software);
  // The environment belongs to the whole process, so the variable is removed for tests that run
  // later.
  unsetenv("KELVORA_RENDER_QUALITY");
}

}  // namespace
}  // namespace kelvora
