#pragma once
// RenderSettings: what the renderer trades between look and work, and the quality it picks for
// the GL renderer it runs on. A GPU draws the 3D image with 4x multisampling. A software
// rasteriser (no GPU: every pixel is shaded on the CPU) pays about twice the frame for any
// multisampling, so there it draws one sample per pixel, the 3D image at 80 % of the output's
// size along each side (two thirds of the pixels), filtered up in the pass that lays the image
// out (the composite), which also softens its edges; the UI stays at full size and sharp.
//
//   settings = settingsFor(qualityFor(glRendererName));  // the renderer does this when it is made
//   Log::info("render quality: " + describe(settings));
// KELVORA_RENDER_QUALITY=full or =software in the environment overrides the choice.
#include <string>
#include <string_view>

namespace kelvora {

// The share of the output, along each side, a software rasteriser draws the 3D image at.
constexpr float kSoftwareSceneScale = 0.8f;

struct RenderSettings {
  // Multisampling of the 3D image (smooth edges); clamped to what the GPU offers, 1 turns it
  // off. A change takes effect at the next frame (the offscreen targets are made again).
  int samples = 4;
  // With one sample: a filter over the image's hard edges as it is laid out (full scale only:
  // ignored with multisampling, which smooths them already, and below full scale, where the
  // filtering up does).
  bool edgeSmoothing = false;
  // The share of the output's pixels, along each side, that the 3D image is drawn at (0.25..1);
  // below 1 it is filtered up to the output, so each frame shades fewer pixels. The UI is
  // always drawn at the output's size.
  float sceneScale = 1.0f;
  bool bloom = true;
  float bloomThreshold = 0.8f;  // brightness (of the brightest channel, 0..1) above which colours glow
  float bloomStrength = 0.9f;
};

enum class RenderQuality { Full, Software };

// Software rasterisers by the GL renderer's name (GL_RENDERER): llvmpipe, softpipe and the
// like; every other name is a GPU.
bool isSoftwareRasteriser(std::string_view glRenderer);
// Full where a GPU draws, Software where a software rasteriser does, unless
// KELVORA_RENDER_QUALITY says "full" or "software".
RenderQuality qualityFor(std::string_view glRenderer);
RenderSettings settingsFor(RenderQuality quality);
// One line for the log: "4x multisampling", "1 sample, edge smoothing" or "1 sample, 3D image
// at 80 %".
std::string describe(const RenderSettings& settings);

}  // namespace kelvora
