/*
 * Picks render settings from the GL renderer's name: the name, or an environment override, gives a
 * quality, and the quality gives the settings that describe() puts into words.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace kelvora {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Through unsigned char, as tolower is undefined for negative values other than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer) {
  const std::string name = lower(glRenderer);
  for (const char* word : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader", "swrast"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

RenderQuality qualityFor(std::string_view glRenderer) {
  // Case does not matter; an unset variable or another word falls through to the renderer's name.
  if (const char* asked = std::getenv("KELVORA_RENDER_QUALITY")) {
    const std::string a = lower(asked);
    if (a == "full") return RenderQuality::Full;
    if (a == "software") return RenderQuality::Software;
  }
  return isSoftwareRasteriser(glRenderer) ? RenderQuality::Software : RenderQuality::Full;
}

RenderSettings settingsFor(RenderQuality quality) {
  RenderSettings s;
  if (quality == RenderQuality::Software) {
    s.samples = 1;
    s.edgeSmoothing = true;  // applies where sceneScale is set back to 1
    s.sceneScale = kSoftwareSceneScale;
  }
  return s;
}

std::string describe(const RenderSettings& s) {
  const bool scaled = s.sceneScale < 1.0f;
  std::string text = s.samples > 1 ? std::to_string(s.samples) + "x multisampling"
                                   : std::string("1 sample") + (s.edgeSmoothing && !scaled ? ", edge smoothing" : "");
  // Clamped before printing, so a scale of 0.1 reads as 25 %. Rounding keeps a product just under
  // a whole percent from printing one too low.
  if (scaled)
    text += ", 3D image at " + std::to_string(static_cast<int>(std::lround(std::clamp(s.sceneScale, 0.25f, 1.0f) * 100))) + " %";
  if (!s.bloom) text += ", no bloom";
  return text;
}

}  // namespace kelvora
