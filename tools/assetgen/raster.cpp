/*
 * Draws anti-aliased pictures on a float RGBA canvas whose colours are stored multiplied by alpha.
 * A Shape returns a signed distance, negative inside, and a Paint returns a colour; the fill
 * functions sample both at pixel centres and blend the result through Canvas::Put. Put multiplies
 * alpha in and Get divides it out, so Draw and Recolour handle plain colours, while Blur averages
 * the stored values directly. Shapes and paints are closures holding copies of their inputs, so
 * they can be nested freely and outlive the code that built them.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace art {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Colour Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Colour Hex(std::uint32_t rgb, float a) {
  return Rgb(int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255), a);
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Colour WithAlpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Stops must be in ascending order; beyond either end the end colour holds. Two stops at one
// position make a hard edge, with the earlier colour at the position itself and the later one just
// past it.
Colour Ramp(const Stops& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      float span = stops[i].at - stops[i - 1].at;
      float k = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
      return Mix(stops[i - 1].colour, stops[i].colour, k);
    }
  }
  return stops.back().colour;
}

Canvas::Canvas(int w_, int h_, Colour fill) : w(w_), h(h_), px(std::size_t(w_) * h_ * 4) {
  for (int i = 0; i < w * h; ++i) {
    px[i * 4 + 0] = fill.r * fill.a;
    px[i * 4 + 1] = fill.g * fill.a;
    px[i * 4 + 2] = fill.b * fill.a;
    px[i * 4 + 3] = fill.a;
  }
}

// Pixels off the canvas are dropped, so callers may draw across its border.
void Canvas::Put(int x, int y, Colour c, float coverage, Blend mode) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  float* d = at(x, y);
  switch (mode) {
    case Blend::Over:
      d[0] = c.r * a + d[0] * (1 - a);
      d[1] = c.g * a + d[1] * (1 - a);
      d[2] = c.b * a + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
      break;
    case Blend::Under: {
      // Only the share the pixel leaves open takes colour: under alpha 0.75, a source of 0.4 adds
      // 0.4 * 0.25 = 0.1.
      float k = 1 - d[3];
      d[0] += c.r * a * k;
      d[1] += c.g * a * k;
      d[2] += c.b * a * k;
      d[3] += a * k;
      break;
    }
    case Blend::Add:
      // Alpha rises with the colour, so light added to an empty pixel is visible in a sprite.
      d[0] = std::min(1.0f, d[0] + c.r * a);
      d[1] = std::min(1.0f, d[1] + c.g * a);
      d[2] = std::min(1.0f, d[2] + c.b * a);
      d[3] = std::min(1.0f, d[3] + a);
      break;
  }
}

// An empty pixel returns early to avoid dividing by zero. Unlike Put, this does not check the
// coordinates.
Colour Canvas::Get(int x, int y) const {
  const float* s = at(x, y);
  if (s[3] <= 0) return {};
  return {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]};
}

// ---- shapes ----

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return Len(x - cx, y - cy) - r; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    // First-order distance estimate: the implicit value over its gradient length.
    float gx = dx / rx, gy = dy / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    // At the centre the gradient vanishes and the estimate fails, so the shorter radius serves as
    // the depth.
    if (k < 1e-6f) return -std::min(rx, ry);
    // With rx = ry = r this reduces to the exact circle distance, Len - r.
    return (k - 1) * k / std::max(g, 1e-6f);
  };
}

// The box is shrunk by corner and the distance then lowered by it, which rounds the corners. With
// hw = hh = 10 and corner = 2, a point 12 to the right of the centre has qx = 4 and qy = -8,
// giving 4 - 2 = 2.
Shape Box(float cx, float cy, float hw, float hh, float corner) {
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hw + corner, qy = std::fabs(y - cy) - hh + corner;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return Len(ox, oy) + std::min(std::max(qx, qy), 0.0f) - corner;
  };
}

Shape Capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float len2 = vx * vx + vy * vy;
    // Clamping to the segment's ends makes the round caps; when both ends coincide, the shape is a
    // circle.
    float t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0;
    return Len(px - vx * t, py - vy * t) - r;
  };
}

// The size is the distance to the nearest edge, and the sign comes from counting edges crossed to
// one side of the point, so either winding direction works. With no vertices every point is far
// outside.
Shape Polygon(std::vector<Pt> v) {
  return [v = std::move(v)](float x, float y) {
    float d = 1e9f;
    bool inside = false;
    std::size_t n = v.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      float wx = x - v[i].x, wy = y - v[i].y;
      float len2 = ex * ex + ey * ey;
      float t = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
      d = std::min(d, Len(wx - ex * t, wy - ey * t));
      // An edge counts only when its ends lie on different sides of y, so a horizontal edge is
      // skipped and the division never meets zero.
      if ((v[i].y > y) != (v[j].y > y) &&
          x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}

Shape MirroredPolygon(float cx, std::vector<Pt> half) {
  // Close the half outline along the axis, then mirror it into a full outline.
  std::vector<Pt> full = half;
  // Walking back from the last point keeps the outline in order; with cx = 10, x = 7 mirrors to
  // 13. A point on the axis appears twice, and Polygon copes with the zero-length edge.
  for (auto it = half.rbegin(); it != half.rend(); ++it) full.push_back({2 * cx - it->x, it->y});
  return Polygon(std::move(full));
}

// Outer and inner vertices alternate, 36 degrees apart for five points; at rotation 0 the first
// tip points towards +y.
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation) {
  std::vector<Pt> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    float a = rotation + float(i) * 3.14159265f / float(points);
    v.push_back({cx + r * std::sin(a), cy + r * std::cos(a)});
  }
  return Polygon(std::move(v));
}

Shape Ring(float cx, float cy, float r, float halfWidth) {
  return [=](float x, float y) { return std::fabs(Len(x - cx, y - cy) - r) - halfWidth; };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Union(std::initializer_list<Shape> shapes) {
  // The initializer list's storage ends with the call, so the closure needs its own copy of the
  // shapes.
  std::vector<Shape> list(shapes);
  return [list](float x, float y) {
    float d = 1e9f;
    for (const auto& s : list) d = std::min(d, s(x, y));
    return d;
  };
}

Shape Subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Lowering the distance moves the outline outwards; a negative amount shrinks the shape.
Shape Grow(Shape s, float by) {
  return [=](float x, float y) { return s(x, y) - by; };
}

// ---- paints ----

Paint Solid(Colour c) {
  return [=](float, float) { return c; };
}

Paint Linear(float x0, float y0, float x1, float y1, Stops stops) {
  float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  return [=](float x, float y) {
    float t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
    return Ramp(stops, Clamp01(t));
  };
}

Paint Radial(float cx, float cy, float r, Stops stops) {
  return [=](float x, float y) { return Ramp(stops, Clamp01(Len(x - cx, y - cy) / r)); };
}

// The slope of the distance, taken half a pixel to each side, serves as the outward normal. Edges
// facing the light mix towards white, the others towards near black, and the effect fades with
// depth. Where the slope is flat the base colour stays.
Paint Bevel(Shape s, Paint base, float width, float strength) {
  return [=](float x, float y) {
    Colour c = base(x, y);
    float d = s(x, y);
    float e = 0.5f;
    float gx = s(x + e, y) - s(x - e, y), gy = s(x, y + e) - s(x, y - e);
    float len = std::sqrt(gx * gx + gy * gy);
    if (len < 1e-6f) return c;
    gx /= len, gy /= len;
    // The outward normal against the direction of the light, which comes from the upper left.
    float lit = gx * -0.55f + gy * -0.83f;
    float depth = Clamp01(1.0f + d / width);  // 1 at the edge, 0 at `width` inside
    float k = lit * depth * strength;
    Colour target = k > 0 ? Colour{1, 1, 1, c.a} : Colour{0.02f, 0.02f, 0.06f, c.a};
    return Mix(c, target, std::fabs(k));
  };
}

// ---- filling ----

static void FillRange(Canvas& c, const Shape& s, const Paint& p, Blend mode, float softness, int x0,
                      int y0, int x1, int y1) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, c.w), y1 = std::min(y1, c.h);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float d = s(fx, fy);
      // Coverage is one half on the outline. With softness 1 it runs from full at d = -0.5 to none
      // at d = 0.5, so softness must be above zero.
      float cov = Clamp01(0.5f - d / softness);
      if (cov <= 0) continue;
      c.Put(x, y, p(fx, fy), cov, mode);
    }
  }
}

void Fill(Canvas& c, const Shape& s, const Paint& p, Blend mode, float softness) {
  FillRange(c, s, p, mode, softness, 0, 0, c.w, c.h);
}

// Only a square around the centre is visited, to save time, so reach must cover the shape and its
// soft edge; whatever lies beyond is cut off.
void FillNear(Canvas& c, const Shape& s, const Paint& p, float cx, float cy, float reach,
              Blend mode, float softness) {
  FillRange(c, s, p, mode, softness, int(std::floor(cx - reach)), int(std::floor(cy - reach)),
            int(std::ceil(cx + reach)) + 1, int(std::ceil(cy + reach)) + 1);
}

// The rim is the whole grown shape painted first, so it shows through wherever the paint is
// translucent.
void FillOutlined(Canvas& c, const Shape& s, const Paint& p, Colour rimColour, float rim) {
  Fill(c, Grow(s, rim), Solid(rimColour));
  Fill(c, s, p);
}

// ---- filters ----

static void BoxPass(std::vector<float>& data, int w, int h, int r, bool horizontal) {
  if (r <= 0) return;
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  std::size_t stride = horizontal ? 4 : std::size_t(w) * 4;
  // One line at a time, padded with transparent pixels: a sprite's glow fades at its border.
  std::vector<float> line(std::size_t(n + 2 * r + 1) * 4, 0.0f);
  float inv = 1.0f / float(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    float* base = &data[horizontal ? std::size_t(l) * w * 4 : std::size_t(l) * 4];
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < 4; ++ch) line[std::size_t(i + r) * 4 + ch] = base[i * stride + ch];
    float sum[4] = {0, 0, 0, 0};
    // Pixel 0 sits in slot r, so the first window is slots 0 to 2r.
    for (int i = 0; i < 2 * r + 1; ++i)
      for (int ch = 0; ch < 4; ++ch) sum[ch] += line[std::size_t(i) * 4 + ch];
    for (int i = 0; i < n; ++i) {
      for (int ch = 0; ch < 4; ++ch) {
        base[i * stride + ch] = sum[ch] * inv;
        // At the last pixel this reads slot n + 2r, which is why the line has one slot beyond its
        // padding.
        sum[ch] += line[std::size_t(i + 2 * r + 1) * 4 + ch] - line[std::size_t(i) * 4 + ch];
      }
    }
  }
}

// A radius of 10 gives r = 6, so each pass averages 13 pixels. The half-width is at least 1, so
// even radius 0 softens the picture.
Canvas Blur(const Canvas& c, float radius) {
  Canvas out = c;
  // Three box passes of width w give a Gaussian of sigma about w / sqrt(3) * ... ; pick the
  // box half-width so that the overall spread matches the radius.
  int r = std::max(1, int(std::lround(radius / 1.7f)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(out.px, out.w, out.h, r, true);
    BoxPass(out.px, out.w, out.h, r, false);
  }
  return out;
}

void Draw(Canvas& dst, const Canvas& src, int dx, int dy, Blend mode, float opacity) {
  for (int y = 0; y < src.h; ++y) {
    for (int x = 0; x < src.w; ++x) {
      int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= dst.w || ty >= dst.h) continue;
      Colour s = src.Get(x, y);
      if (s.a <= 0) continue;
      dst.Put(tx, ty, s, opacity, mode);
    }
  }
}

// The mask is taken from alpha and blurred before the canvas changes, so the glow never feeds on
// itself. Under leaves opaque pixels as they are; Add brightens the picture too.
void AddGlow(Canvas& c, Colour glow, float radius, float strength, bool under) {
  Canvas mask(c.w, c.h);
  for (int i = 0; i < c.w * c.h; ++i) mask.px[i * 4 + 3] = c.px[i * 4 + 3];
  Canvas b = Blur(mask, radius);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float a = Clamp01(b.at(x, y)[3] * strength);
      c.Put(x, y, glow, a, under ? Blend::Under : Blend::Add);
    }
}

// The alpha that f returns is ignored and the old one kept, so the outline cannot change.
void Recolour(Canvas& c, const std::function<Colour(Colour)>& f) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      Colour s = c.Get(x, y);
      if (s.a <= 0) continue;
      Colour n = f(s);
      float* d = c.at(x, y);
      d[0] = Clamp01(n.r) * s.a;
      d[1] = Clamp01(n.g) * s.a;
      d[2] = Clamp01(n.b) * s.a;
    }
}

Canvas Washed(const Canvas& c, Colour toward, float t) {
  Canvas out = c;
  Recolour(out, [&](Colour s) { return Mix(s, WithAlpha(toward, s.a), t); });
  return out;
}

}  // namespace art
