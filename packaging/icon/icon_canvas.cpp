/*
 * Builds shapes and paints as closures over their parameters, then rasterises them onto a grid of
 * premultiplied pixels. IconCanvas::paint tests the shape at sample points, asks the paint for a
 * colour only where the shape covers, and blends the mean over what the pixel already holds.
 * rgba() divides the alpha back out and rounds to bytes.
 */
#include "packaging/icon/icon_canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvora::icon {

Shape circle(Point c, double radius) {
  return [c, r2 = radius * radius](Point p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r2; };
}

Shape polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](Point p) {
    // A point is outside once it lies strictly left of one edge and strictly right of another,
    // which holds for either turning order. Points on an edge give a cross product of 0 and count
    // as inside.
    bool left = false, right = false;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Point a = corners[i], b = corners[(i + 1) % corners.size()];
      const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      left |= cross < 0;
      right |= cross > 0;
    }
    return !(left && right);
  };
}

Shape roundedSquare(double inset, double radius) {
  return [inset, radius](Point p) {
    // Half the side of the inner square that holds the corner centres: inset 0.03 and radius 0.2
    // give 0.27, so dx is 0 for x from 0.23 to 0.77 and rounding acts only in the corners.
    const double half = 0.5 - inset - radius;
    const double dx = std::max(std::fabs(p.x - 0.5) - half, 0.0);
    const double dy = std::max(std::fabs(p.y - 0.5) - half, 0.0);
    return std::fabs(p.x - 0.5) <= 0.5 - inset && std::fabs(p.y - 0.5) <= 0.5 - inset &&
           dx * dx + dy * dy <= radius * radius;
  };
}

Shape both(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Point p) { return a(p) && b(p); };
}

Paint solid(Rgba colour) {
  return [colour](Point) { return colour; };
}

Paint vertical(Rgba top, Rgba bottom, double from, double to) {
  return [=](Point p) {
    // `from` and `to` must differ, as their difference is the divisor.
    const double t = std::clamp((p.y - from) / (to - from), 0.0, 1.0);
    return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                top.a + (bottom.a - top.a) * t};
  };
}

IconCanvas::IconCanvas(int size, int samples)
    : size_(size), samples_(samples), pixels_(static_cast<size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

void IconCanvas::paint(const Shape& shape, const Paint& paint) {
  const double step = 1.0 / (size_ * samples_);
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      // The shape's coverage of this pixel and its mean colour over the covered samples.
      Rgba sum{0, 0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < samples_; ++sy) {
        for (int sx = 0; sx < samples_; ++sx) {
          // Samples sit at the middle of their cells: size 16 with 5 samples has a step of 1/80,
          // so the first lies at 0.00625.
          const Point p{(x * samples_ + sx + 0.5) * step, (y * samples_ + sy + 0.5) * step};
          if (!shape(p)) continue;
          const Rgba c = paint(p);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
          ++covered;
        }
      }
      if (covered == 0) continue;
      // Dividing by all samples, not just the covered ones, makes edges fade: 10 opaque samples of
      // 25 give an alpha of 0.4.
      const double n = samples_ * samples_;
      Rgba& dst = pixels_[static_cast<size_t>(y) * size_ + x];
      const double a = sum.a / n;  // premultiplied source over the pixel
      dst.r = sum.r / n + dst.r * (1 - a);
      dst.g = sum.g / n + dst.g * (1 - a);
      dst.b = sum.b / n + dst.b * (1 - a);
      dst.a = a + dst.a * (1 - a);
    }
  }
}

std::vector<uint8_t> IconCanvas::rgba() const {
  std::vector<uint8_t> out;
  out.reserve(pixels_.size() * 4);
  const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  for (const Rgba& p : pixels_) {
    // An untouched pixel has alpha 0; dividing by 1 instead keeps it at four zero bytes.
    const double a = p.a > 0 ? p.a : 1;
    out.push_back(byte(p.r / a));
    out.push_back(byte(p.g / a));
    out.push_back(byte(p.b / a));
    out.push_back(byte(p.a));
  }
  return out;
}

}  // namespace kelvora::icon
