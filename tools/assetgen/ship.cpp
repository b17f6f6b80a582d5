// The player's ship, its two shots, the life gauge cells and the bomb stock icons.
// The ship is drawn unrotated and flies up the screen, so it points up (-y).
#include <cmath>

#include "output.h"
#include "palette.h"

using namespace art;

namespace {

enum class Look {
  Ship,
  ShipHit,
  ShotCentre,
  ShotSide,
  CellRed,
  CellYellow,
  CellGreen,
  CellEmpty,
  Bomb,
  BombSlot
};

// w and h reach DrawShot alone; the other painters build canvases of a fixed size, so resizing
// such a row also means editing its painter.
struct ShipImage {
  const char* file;
  int w, h;
  Look look;
  Kind kind;  // the gauge cells are drawn opaque
};

const ShipImage shipImages[] = {
    {"img/player/player0.png", 48, 48, Look::Ship, Kind::Sprite},
    {"img/player/player1.png", 48, 48, Look::ShipHit, Kind::Sprite},
    {"img/player/shot0.png", 12, 24, Look::ShotCentre, Kind::Sprite},
    {"img/player/shot1.png", 10, 20, Look::ShotSide, Kind::Sprite},
    {"img/player/powerR.png", 18, 30, Look::CellRed, Kind::Opaque},
    {"img/player/powerY.png", 18, 30, Look::CellYellow, Kind::Opaque},
    {"img/player/powerG.png", 18, 30, Look::CellGreen, Kind::Opaque},
    {"img/player/powerB.png", 18, 30, Look::CellEmpty, Kind::Opaque},
    {"img/player/bomb.png", 24, 24, Look::Bomb, Kind::Sprite},
    {"img/player/bomb2.png", 24, 24, Look::BombSlot, Kind::Sprite},
};

// Silver hull shading: bright along the spine, cooler toward the edges, darker aft.
Paint Hull(float cx, float halfWidth) {
  // Captures by value because the returned paint outlives this call. side is 0 on the spine and 1
  // at halfWidth: with halfWidth 6, a point 3 pixels out gives 0.5, between the 0.25 and 0.6
  // stops.
  return [=](float x, float y) {
    float side = std::fabs(x - cx) / halfWidth;
    Colour c = Ramp({{0.0f, Rgb(255, 255, 255)},
                     {0.25f, Rgb(226, 234, 246)},
                     {0.6f, Rgb(160, 174, 198)},
                     {1.0f, Rgb(92, 104, 134)}},
                    side);
    float aft = Smooth(20, 46, y);
    return Mix(c, Rgb(96, 108, 140), aft * 0.45f);
  };
}

// Paints back to front on one canvas: glow and flames, wings, hull, then stripes, pods, canopy and
// spine line. Later fills cover earlier ones, so moving a step changes what stays visible.
Canvas DrawShip() {
  Canvas c(48, 48);
  const float cx = 24;
  // Engine glow behind the hull.
  Canvas glow(48, 48);
  // The glow gets its own canvas so that Blur softens it alone.
  Fill(glow, Ellipse(20, 42, 3.2f, 5), Solid(Rgb(90, 230, 255)));
  Fill(glow, Ellipse(28, 42, 3.2f, 5), Solid(Rgb(90, 230, 255)));
  Draw(c, Blur(glow, 3.0f), 0, 0, Blend::Add);
  // The flames share the columns of the pods drawn later, x 20 and 28. The pods reach down to y 42
  // and these ellipses to about 45, so the tails show below them.
  Fill(c, Ellipse(20, 41.5f, 2.2f, 3.6f),
       Radial(20, 41, 3.6f, {{0, Rgb(255, 255, 255)}, {1, Rgb(80, 220, 255, 0.6f)}}));
  Fill(c, Ellipse(28, 41.5f, 2.2f, 3.6f),
       Radial(28, 41, 3.6f, {{0, Rgb(255, 255, 255)}, {1, Rgb(80, 220, 255, 0.6f)}}));

  // Swept wings, then the central hull over them.
  Shape wings = MirroredPolygon(cx, {{cx, 18},
                                     {cx + 8, 22},
                                     {cx + 21, 34},
                                     {cx + 21, 38},
                                     {cx + 16, 39},
                                     {cx + 7, 36},
                                     {cx, 37}});
  FillOutlined(
      c, wings,
      [&](float x, float y) {
        // 21 is the wing's half span, so the ramp ends at the tips, x 3 and 45.
        float side = std::fabs(x - cx) / 21;
        Colour base = Ramp({{0, Rgb(200, 210, 228)}, {1, Rgb(110, 122, 152)}}, side);
        return Mix(base, Rgb(70, 80, 110), Smooth(30, 40, y) * 0.5f);
      },
      pal::Ink);
  Shape hull = MirroredPolygon(cx, {{cx, 2},
                                    {cx + 2.5f, 8},
                                    {cx + 5, 20},
                                    {cx + 6, 32},
                                    {cx + 5.5f, 40},
                                    {cx + 2.5f, 43},
                                    {cx, 43}});
  // The 6 matches the hull's widest half-width, at y 32; change the two together. Nearer the nose
  // the hull is narrower: at y 8 its edge has side 2.5 / 6, about 0.42, and stays bright.
  FillOutlined(c, hull, Hull(cx, 6), pal::Ink);
  // Cyan wing stripes and tips.
  for (float s : {-1.0f, 1.0f}) {
    Fill(c, Capsule(cx + s * 9, 25.5f, cx + s * 18, 34, 0.9f), Solid(Rgb(70, 210, 255)));
    Fill(c, Capsule(cx + s * 20.5f, 33.5f, cx + s * 20.5f, 37.5f, 0.9f), Solid(Rgb(255, 120, 90)));
    // Engine pods.
    FillOutlined(c, Box(cx + s * 4, 38, 2.2f, 4, 1.2f),
                 Linear(0, 34, 0, 42, {{0, Rgb(170, 182, 204)}, {1, Rgb(86, 96, 124)}}), pal::Ink);
  }
  // Canopy.
  FillOutlined(c, Ellipse(cx, 17, 2.6f, 5.5f),
               Linear(0, 11, 0, 23,
                      {{0, Rgb(190, 250, 255)}, {0.4f, Rgb(60, 170, 230)}, {1, Rgb(20, 60, 130)}}),
               Rgb(30, 40, 70));
  Fill(c, Ellipse(cx - 0.8f, 14.5f, 0.9f, 2.0f), Solid(Rgb(255, 255, 255, 0.9f)));
  // Spine line.
  Fill(c, Capsule(cx, 25, cx, 34, 0.45f), Solid(Rgb(120, 134, 164)));
  return c;
}

// r leaves 2.6 pixels free on both sides for the glow: width 12 gives 3.4, width 10 gives 2.4. It
// is also a divisor below, so w must stay above 5.2.
Canvas DrawShot(int w, int h, Colour rim, Colour glowColour) {
  Canvas c(w, h);
  float cx = w / 2.0f, r = w / 2.0f - 2.6f;
  Canvas glow(w, h);
  Fill(glow, Capsule(cx, r + 2.0f, cx, h - r - 2.0f, r + 0.5f), Solid(glowColour));
  Draw(c, Blur(glow, 2.0f), 0, 0, Blend::Add);
  Fill(c, Capsule(cx, r + 1.5f, cx, h - r - 1.5f, r), [&](float x, float y) {
    float k = std::fabs(x - cx) / r;
    Colour core = Ramp(
        {{0, Rgb(255, 255, 255)}, {0.45f, Mix(Rgb(255, 255, 255), rim, 0.35f)}, {1, rim}}, k);
    return Mix(core, rim, Smooth(h * 0.55f, float(h), y) * 0.6f);
  });
  return c;
}

// The canvas starts filled with an opaque dark colour, which stays visible as a two-pixel frame:
// inner covers x 2 to 16 and y 2 to 28 of 18 by 30. With empty set, light and dark are not read.
Canvas DrawCell(Colour light, Colour dark, bool empty) {
  Canvas c(18, 30, Rgb(14, 16, 30));
  Shape inner = Box(9, 15, 7, 13, 1.5f);
  if (empty) {
    Fill(c, inner, Linear(0, 2, 0, 28, {{0, Rgb(44, 50, 74)}, {1, Rgb(26, 30, 48)}}));
    // Cutting out a box one pixel smaller on each side leaves a one-pixel band just inside the
    // edge of inner.
    Fill(c, Subtract(inner, Box(9, 15, 6, 12, 1.0f)), Solid(Rgb(60, 68, 98)));
    return c;
  }
  Fill(c, inner,
       Linear(0, 2, 0, 28, {{0, Mix(light, Rgb(255, 255, 255), 0.5f)}, {0.35f, light}, {1, dark}}));
  // Gloss on the upper half and a thin bright rim.
  Fill(c, Box(7.5f, 8, 4.2f, 4.5f, 2), Solid(Rgb(255, 255, 255, 0.28f)));
  Fill(c, Subtract(inner, Box(9, 15, 6, 12, 1.0f)),
       Solid(WithAlpha(Mix(light, Rgb(255, 255, 255), 0.3f), 0.7f)));
  return c;
}

// The highlight sits up and left of the ball's centre. The ball's far edge lies about 3.9 + 8 =
// 11.9 pixels from it, so the gradient radius of 12 just brings in the last, darkest stop.
Canvas DrawBomb() {
  Canvas c(24, 24);
  Canvas glow(24, 24);
  Fill(glow, Circle(12, 12, 9), Solid(Rgb(255, 150, 40)));
  Draw(c, Blur(glow, 2.5f), 0, 0, Blend::Add, 0.7f);
  FillOutlined(c, Circle(12, 12.5f, 8),
               Radial(9.5f, 9.5f, 12,
                      {{0, Rgb(255, 250, 220)},
                       {0.35f, Rgb(255, 196, 70)},
                       {0.8f, Rgb(220, 90, 20)},
                       {1, Rgb(150, 40, 10)}}),
               Rgb(40, 14, 6));
  Fill(c, Star(12, 12.5f, 6.5f, 1.6f, 4, 0), Solid(Rgb(255, 255, 240, 0.95f)));
  return c;
}

// Same centre and radius as the ball in DrawBomb, so the two icons line up.
Canvas DrawBombSlot() {
  Canvas c(24, 24);
  Fill(c, Circle(12, 12.5f, 8), Solid(Rgb(30, 34, 56, 0.75f)));
  Fill(c, Ring(12, 12.5f, 7.5f, 0.9f), Solid(Rgb(100, 110, 150)));
  return c;
}

}  // namespace

// The ship is painted once and reused: the hit image is a tinted copy of the same drawing.
void MakeShip(Output& out) {
  Canvas ship = DrawShip();
  for (const auto& im : shipImages) {
    // Starts as a 0 by 0 canvas; a new Look needs a case below, or that empty canvas goes to Png.
    Canvas c;
    switch (im.look) {
      case Look::Ship: c = ship; break;
      case Look::ShipHit: c = Washed(ship, Rgb(255, 50, 60), 0.55f); break;
      case Look::ShotCentre: c = DrawShot(im.w, im.h, Rgb(60, 200, 255), Rgb(40, 160, 255)); break;
      case Look::ShotSide: c = DrawShot(im.w, im.h, Rgb(150, 120, 255), Rgb(120, 80, 255)); break;
      case Look::CellRed: c = DrawCell(Rgb(255, 70, 60), Rgb(150, 16, 20), false); break;
      case Look::CellYellow: c = DrawCell(Rgb(255, 220, 50), Rgb(180, 110, 10), false); break;
      case Look::CellGreen: c = DrawCell(Rgb(90, 240, 90), Rgb(20, 130, 40), false); break;
      case Look::CellEmpty: c = DrawCell({}, {}, true); break;
      case Look::Bomb: c = DrawBomb(); break;
      case Look::BombSlot: c = DrawBombSlot(); break;
    }
    out.Png(im.file, c, im.kind);
  }
}
