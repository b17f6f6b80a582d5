// A small float raster toolkit: premultiplied RGBA canvases, anti-aliased shapes
// given as signed distance functions, gradients, blur and glow.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace art {

// Straight (not premultiplied) colour, each channel 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Hex(std::uint32_t rgb, float a = 1.0f);
Colour Mix(Colour a, Colour b, float t);
Colour WithAlpha(Colour c, float a);
Colour Scale(Colour c, float k);  // rgb times k, alpha kept

struct Stop {
  float at;
  Colour colour;
};
using Stops = std::vector<Stop>;
Colour Ramp(const Stops& stops, float t);

// Length of a vector (plain sqrt: std::hypot's care for overflow is slow and not needed).
inline float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// A point and simple vector helpers.
struct Pt {
  float x, y;
};

// Signed distance to a shape: negative inside, in pixels.
using Shape = std::function<float(float x, float y)>;
// Colour of a paint at a point.
using Paint = std::function<Colour(float x, float y)>;

enum class Blend { Over, Add, Under };

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, Colour fill = {});
  int w = 0, h = 0;
  // Premultiplied RGBA.
  std::vector<float> px;

  float* at(int x, int y) { return &px[(std::size_t(y) * w + x) * 4]; }
  const float* at(int x, int y) const { return &px[(std::size_t(y) * w + x) * 4]; }
  // Blends a straight colour with extra coverage into one pixel.
  void Put(int x, int y, Colour c, float coverage, Blend mode = Blend::Over);
  Colour Get(int x, int y) const;  // straight colour
};

// Shapes.
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Box(float cx, float cy, float hw, float hh, float corner = 0);
Shape Capsule(float ax, float ay, float bx, float by, float r);
Shape Polygon(std::vector<Pt> points);
// A polygon given for x >= cx, mirrored to the left half.
Shape MirroredPolygon(float cx, std::vector<Pt> rightHalf);
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation);
Shape Ring(float cx, float cy, float r, float halfWidth);
Shape Union(Shape a, Shape b);
Shape Union(std::initializer_list<Shape> shapes);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape s, float by);  // positive grows outward

// Paints.
Paint Solid(Colour c);
Paint Linear(float x0, float y0, float x1, float y1, Stops stops);
Paint Radial(float cx, float cy, float r, Stops stops);

// Armour shading: the base paint lit from the upper left along a bevel `width` pixels
// deep inside the shape's edge, and a little darker toward the lower right overall.
Paint Bevel(Shape s, Paint base, float width, float strength = 0.5f);

// Fills a shape with a paint; `softness` widens the edge (1 = one-pixel anti-aliasing).
void Fill(Canvas& c, const Shape& s, const Paint& p, Blend mode = Blend::Over,
          float softness = 1.0f);
// The same, evaluated only within `reach` pixels of (cx, cy): for small shapes on big canvases.
void FillNear(Canvas& c, const Shape& s, const Paint& p, float cx, float cy, float reach,
              Blend mode = Blend::Over, float softness = 1.0f);
// Fills a shape with a dark rim `rim` pixels wide around it, then the shape itself.
void FillOutlined(Canvas& c, const Shape& s, const Paint& p, Colour rimColour, float rim = 1.0f);

// Blurs (three box passes, close to a Gaussian of the given radius).
Canvas Blur(const Canvas& c, float radius);
// Composites src onto dst at (dx, dy).
void Draw(Canvas& dst, const Canvas& src, int dx = 0, int dy = 0, Blend mode = Blend::Over,
          float opacity = 1.0f);
// A glow of the given colour around the shape that the canvas holds, laid under it.
void AddGlow(Canvas& c, Colour glow, float radius, float strength, bool under = true);
// Replaces every pixel's colour by f(straight colour), keeping coverage.
void Recolour(Canvas& c, const std::function<Colour(Colour)>& f);
// The hit-flash look: every colour pulled toward `toward` by t.
Canvas Washed(const Canvas& c, Colour toward, float t);

float Clamp01(float v);
float Smooth(float e0, float e1, float x);

}  // namespace art
