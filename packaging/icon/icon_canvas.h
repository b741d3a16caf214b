#pragma once
// IconCanvas: a square RGBA picture painted from shapes given in unit coordinates ((0, 0) the
// top-left corner, (1, 1) the bottom-right one), so one drawing serves every icon size. Each
// shape's coverage of a pixel is taken over n x n samples, so edges stay smooth at 16 px
// and at 512 px alike. Shapes are painted in call order, later ones over earlier ones.
#include <cstdint>
#include <functional>
#include <vector>

namespace kelvora::icon {

struct Point {
  double x = 0, y = 0;
};

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;  // 0..1, not premultiplied
};

// Whether a point lies inside a shape.
using Shape = std::function<bool(Point)>;
// The colour of a shape at a point (gradients).
using Paint = std::function<Rgba(Point)>;

Shape circle(Point centre, double radius);
// A convex polygon; its corners in either turning order.
Shape polygon(std::vector<Point> corners);
// A square from `inset` to 1 - `inset` on both axes with corners of `radius`.
Shape roundedSquare(double inset, double radius);
// Points inside both shapes.
Shape both(Shape a, Shape b);

Paint solid(Rgba colour);
// From `top` at y = from to `bottom` at y = to, held beyond them.
Paint vertical(Rgba top, Rgba bottom, double from = 0, double to = 1);

class IconCanvas {
 public:
  // `size` pixels a side, `samples` x `samples` coverage samples a pixel.
  explicit IconCanvas(int size, int samples = 5);

  int size() const { return size_; }
  void paint(const Shape& shape, const Paint& paint);
  // Rows from the top down, 8 bits a channel, not premultiplied (as PNG holds them).
  std::vector<uint8_t> rgba() const;

 private:
  int size_;
  int samples_;
  std::vector<Rgba> pixels_;  // premultiplied while painting
};

}  // namespace kelvora::icon
