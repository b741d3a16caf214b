#include "packaging/icon/kelvora_icon.h"

#include <utility>

namespace kelvora::icon {

namespace {

constexpr Rgba kSkyTop{0.20, 0.09, 0.42, 1};
constexpr Rgba kSkyLow{0.03, 0.03, 0.10, 1};
constexpr Rgba kGround{0.05, 0.03, 0.16, 1};
constexpr Rgba kSunTop{1.00, 0.84, 0.25, 1};
constexpr Rgba kSunLow{1.00, 0.24, 0.78, 1};
constexpr Rgba kCyan{0.18, 0.90, 1.00, 1};
constexpr Rgba kTrack{0.14, 0.08, 0.34, 1};
constexpr Rgba kMagenta{1.00, 0.24, 0.78, 1};
constexpr Rgba kCubeTop{1.00, 0.64, 0.91, 1};
constexpr Rgba kCubeLeft{1.00, 0.24, 0.78, 1};
constexpr Rgba kCubeRight{0.64, 0.10, 0.52, 1};

constexpr double kHorizon = 0.46;  // unit y of the track's far end

// A strip of the unit square between two heights.
Shape band(double top, double bottom) { return polygon({{-1, top}, {2, top}, {2, bottom}, {-1, bottom}}); }

// The track between the horizon and the bottom edge: `far` and `near` are its half widths there.
Shape track(double far, double near) {
  return polygon({{0.5 - far, kHorizon}, {0.5 + far, kHorizon}, {0.5 + near, 1.0}, {0.5 - near, 1.0}});
}

}  // namespace

IconCanvas drawKelvoraIcon(int size) {
  IconCanvas canvas(size);
  const bool fine = size >= 32;
  const Shape tile = roundedSquare(0.03, 0.2);
  const Paint sky = vertical(kSkyTop, kSkyLow);
  canvas.paint(tile, sky);

  const Shape sun = both(circle({0.5, kHorizon}, 0.25), band(0, kHorizon));
  canvas.paint(both(tile, sun), vertical(kSunTop, kSunLow, kHorizon - 0.25, kHorizon));
  if (fine)
    for (double y : {0.36, 0.40, 0.43}) canvas.paint(both(sun, band(y, y + 0.012)), sky);

  canvas.paint(both(tile, band(kHorizon, 1)), solid(kGround));
  canvas.paint(both(tile, track(0.03, 0.42)), solid(kCyan));
  canvas.paint(both(tile, track(0.02, fine ? 0.36 : 0.29)), solid(kTrack));
  if (fine) {
    // Lane marks down the middle, wider as they come nearer.
    for (auto [top, bottom] : {std::pair{0.88, 0.99}, std::pair{0.49, 0.51}}) {
      const auto half = [](double y) { return 0.004 + (y - kHorizon) * 0.03; };
      canvas.paint(both(tile, polygon({{0.5 - half(top), top}, {0.5 + half(top), top}, {0.5 + half(bottom), bottom},
                                       {0.5 - half(bottom), bottom}})),
                   solid(kMagenta));
    }
  }

  // The cube, seen from above and in front: top, left and right faces.
  canvas.paint(polygon({{0.5, 0.52}, {0.66, 0.60}, {0.5, 0.68}, {0.34, 0.60}}), solid(kCubeTop));
  canvas.paint(polygon({{0.34, 0.60}, {0.5, 0.68}, {0.5, 0.86}, {0.34, 0.78}}), solid(kCubeLeft));
  canvas.paint(polygon({{0.5, 0.68}, {0.66, 0.60}, {0.66, 0.78}, {0.5, 0.86}}), solid(kCubeRight));
  return canvas;
}

}  // namespace kelvora::icon
