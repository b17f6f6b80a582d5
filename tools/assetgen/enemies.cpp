// The ten enemy types, each a normal and a hit-flash image. The game turns small
// enemies toward the ship by (direction - pi/2) and never turns the big ones, so every
// enemy points down (+y) as drawn here.
#include <cmath>
#include <iterator>
#include <string>

#include "output.h"
#include "palette.h"
#include "parallel.h"

using namespace art;

namespace {

// Each value selects one draw routine in DrawEnemy. A new value needs its own case there, or its
// canvas comes back with nothing drawn on it.
enum class Form { Dart, Saucer, Crab, Diamond, Eye, Gunship, Crawler, Warship, Citadel, Nebula };

// One row of the table below. The type goes into the file names, and size is the side of the
// square canvas. The draw routines use fixed pixel positions (centre x is 16 for 32, 48 for 96, 64
// for 128), so changing size alone does not scale the art.
struct EnemyImage {
  int type;
  int size;
  Form form;
  Colour hull, trim, light;  // armour, its accents, the glowing parts
};

// Keep the type values distinct: they alone tell the output files apart, and two rows sharing one
// would write the same paths.
const EnemyImage enemyImages[] = {
    {0, 32, Form::Dart, Rgb(200, 44, 56), Rgb(120, 20, 36), Rgb(255, 230, 90)},
    {1, 32, Form::Saucer, Rgb(40, 170, 150), Rgb(20, 90, 96), Rgb(170, 255, 120)},
    {2, 32, Form::Crab, Rgb(236, 128, 34), Rgb(130, 60, 20), Rgb(255, 240, 120)},
    {3, 32, Form::Diamond, Rgb(170, 70, 220), Rgb(90, 30, 140), Rgb(255, 170, 255)},
    {4, 32, Form::Eye, Rgb(226, 190, 60), Rgb(120, 90, 30), Rgb(255, 60, 60)},
    {5, 96, Form::Gunship, Rgb(84, 110, 160), Rgb(44, 56, 90), Rgb(255, 170, 60)},
    {6, 96, Form::Crawler, Rgb(150, 120, 80), Rgb(76, 60, 44), Rgb(90, 255, 210)},
    {7, 128, Form::Warship, Rgb(70, 120, 200), Rgb(220, 180, 80), Rgb(110, 240, 255)},
    {8, 128, Form::Citadel, Rgb(96, 120, 118), Rgb(44, 60, 64), Rgb(60, 255, 220)},
    {9, 128, Form::Nebula, Rgb(150, 50, 170), Rgb(200, 30, 80), Rgb(255, 120, 220)},
};

// Shades toward a near-black blue instead of pure black, so shadows keep a cool tint; a larger k
// is darker.
Colour Darker(Colour c, float k) { return Mix(c, Rgb(8, 8, 20), k); }
Colour Lighter(Colour c, float k) { return Mix(c, Rgb(255, 255, 255), k); }

// Armour: a vertical sheen, bevelled edges, a dark rim.
void Plate(Canvas& c, const Shape& s, Colour base, float bevel = 3.0f, float rim = 1.0f) {
  // The sheen spans the whole canvas, not the shape, so all the plates of an enemy share one
  // light. On a 32 px canvas the base colour falls at y = 16, and a plate near the nose is darker
  // than one near the tail.
  float h = float(c.h);
  Paint sheen = Linear(0, 0, 0, h,
                       {{0, Lighter(base, 0.25f)}, {0.5f, base}, {1, Darker(base, 0.35f)}});
  FillOutlined(c, s, Bevel(s, sheen, bevel, 0.55f), pal::Ink, rim);
}

// A glowing light: a soft halo and a bright centre.
void Light(Canvas& c, float x, float y, float r, Colour colour) {
  // The halo gets its own small canvas with room for the blur to spread. For r = 2.4, n is 20 + 8
  // = 28, so the circle of radius 3.84 has about 10 px of margin on each side.
  int n = int(std::ceil(r * 8)) + 8, ox = int(x) - n / 2, oy = int(y) - n / 2;
  Canvas halo(n, n);
  // Subtracting the whole-pixel offset keeps the fraction of x and y, so the halo stays centred on
  // the light. With x = 26.5 and r = 1.3, ox is 17 and the circle sits at 9.5.
  Fill(halo, Circle(x - ox, y - oy, r * 1.6f), Solid(colour));
  Draw(c, Blur(halo, r), ox, oy, Blend::Add, 0.8f);
  // The solid centre goes on after the added halo, so the glow does not tint it.
  FillNear(c, Circle(x, y, r),
           Radial(x - r * 0.3f, y - r * 0.3f, r * 1.3f,
                  {{0, Rgb(255, 255, 255)}, {0.45f, Lighter(colour, 0.3f)}, {1, colour}}),
           x, y, r + 2);
}

// Draws a gun pointing down from y0 to the muzzle at y1, so y0 must be less than y1. Box takes a
// centre and half sizes: 58 to 84 becomes centre 71, half height 13.
void Barrel(Canvas& c, float x, float y0, float y1, float r, Colour base) {
  Plate(c, Box(x, (y0 + y1) / 2, r, (y1 - y0) / 2, r * 0.4f), base, 1.5f);
  // The dark muzzle has half height 1.2 and is centred 1.2 above y1, so it ends flush with the
  // tip.
  Fill(c, Box(x, y1 - 1.2f, r * 0.6f, 1.2f), Solid(Rgb(20, 16, 24)));
}

void DrawDart(Canvas& c, const EnemyImage& e) {
  float cx = 16;
  // Only the right half of the outline is listed, starting and ending on the axis cx. The nose is
  // at y = 30 and the swept wing tips are back at y = 4.
  Plate(c, MirroredPolygon(cx, {{cx, 30}, {cx + 4, 20}, {cx + 13, 4}, {cx + 7, 5}, {cx, 11}}),
        e.hull, 2.5f);
  Plate(c, MirroredPolygon(cx, {{cx, 25}, {cx + 2.5f, 17}, {cx + 2.5f, 8}, {cx, 6}}), e.trim, 1.5f);
  Light(c, cx, 17, 2.4f, e.light);
  for (float s : {-1.0f, 1.0f}) Light(c, cx + s * 10.5f, 6.5f, 1.3f, Rgb(255, 140, 60));
}

void DrawSaucer(Canvas& c, const EnemyImage& e) {
  float cx = 16, cy = 15;
  Plate(c, Ellipse(cx, cy + 2, 14.5f, 8.5f), e.hull, 3.0f);
  Plate(c, Ellipse(cx, cy + 4, 9, 4.5f), e.trim, 1.5f);
  // A domed top and a forward emitter.
  Fill(
      c, Ellipse(cx, cy - 2, 6.5f, 5.5f),
      Radial(cx - 2, cy - 4.5f, 8,
             {{0, Rgb(240, 255, 250)}, {0.5f, Lighter(e.hull, 0.35f)}, {1, Darker(e.hull, 0.4f)}}));
  Fill(c, Ring(cx, cy - 2, 6.5f, 0.6f), Solid(pal::Ink));
  Plate(c, MirroredPolygon(cx, {{cx, 30}, {cx + 3, 24}, {cx, 22}}), e.trim, 1.0f);
  for (int i = 0; i < 5; ++i) {
    // The angle is measured from straight down, so x uses sine and y cosine. It runs from -1.1 to
    // 1.1; i = 2 gives 0, which puts the middle light at (16, 23.5) on the front rim.
    float a = -1.1f + i * 0.55f;
    Light(c, cx + 11 * std::sin(a), cy + 3 + 5.5f * std::cos(a), 1.2f, e.light);
  }
}

void DrawCrab(Canvas& c, const EnemyImage& e) {
  float cx = 16;
  // Legs first, under the shell.
  for (float s : {-1.0f, 1.0f}) {
    for (int i = 0; i < 3; ++i) {
      // The legs start at y = 9, 13.5 and 18 and end at 6.5, 12.5 and 18.5, so they fan out from
      // back to front.
      float y = 9 + i * 4.5f;
      Plate(c, Capsule(cx + s * 7, y, cx + s * 14, y - 2.5f + i * 1.5f, 1.2f), Darker(e.hull, 0.3f),
            1.0f);
    }
    // Claws reach forward (down).
    Plate(c, Capsule(cx + s * 6, 17, cx + s * 9, 24, 2.0f), e.hull, 1.5f);
    // Each pincer is mirrored about its own axis, cx + s * 9, not the body's. That is why its
    // points add positive offsets on both sides.
    Plate(
        c,
        MirroredPolygon(
            cx + s * 9,
            {{cx + s * 9, 31}, {cx + s * 9 + 3.5f, 26}, {cx + s * 9 + 2, 22}, {cx + s * 9, 23.5f}}),
        e.hull, 1.5f);
  }
  Plate(c, Ellipse(cx, 13, 8.5f, 8), e.hull, 3.0f);
  Plate(c, Ellipse(cx, 11, 4.5f, 3.5f), e.trim, 1.5f);
  Light(c, cx - 3, 19, 1.4f, e.light);
  Light(c, cx + 3, 19, 1.4f, e.light);
}

void DrawDiamond(Canvas& c, const EnemyImage& e) {
  float cx = 16;
  Shape outer = Polygon({{cx, 31}, {cx + 12, 13}, {cx, 2}, {cx - 12, 13}});
  Plate(c, outer, e.hull, 3.0f);
  // Facets: the lower half darker, a bright upper-left face.
  Fill(c, Polygon({{cx, 28}, {cx + 9, 13.5f}, {cx, 17}, {cx - 9, 13.5f}}),
       Solid(WithAlpha(Darker(e.hull, 0.4f), 0.7f)));
  // Only the left side is covered, which makes the light seem to come from the upper left. The
  // alpha of 0.7 lets the plate's sheen show through.
  Fill(c, Polygon({{cx, 5}, {cx - 9, 13}, {cx, 13}}),
       Solid(WithAlpha(Lighter(e.hull, 0.45f), 0.7f)));
  // Side fins.
  for (float s : {-1.0f, 1.0f})
    Plate(c, Polygon({{cx + s * 11, 14}, {cx + s * 15.5f, 9}, {cx + s * 14.5f, 19}}), e.trim, 1.0f);
  Light(c, cx, 15, 2.6f, e.light);
}

void DrawEye(Canvas& c, const EnemyImage& e) {
  float cx = 16, cy = 15;
  // Spines around the rim, then the rim and the eye looking down.
  for (int i = 0; i < 8; ++i) {
    // The 0.39 is about pi/8, half the spacing between spines. They therefore straddle the
    // vertical axis and leave the spot straight below the eye clear.
    float a = i * 3.14159265f / 4 + 0.39f;
    float x0 = cx + 9 * std::sin(a), y0 = cy + 9 * std::cos(a);
    float x1 = cx + 15 * std::sin(a), y1 = cy + 15 * std::cos(a);
    Plate(c, Capsule(x0, y0, x1, y1, 1.3f), e.trim, 1.0f);
  }
  // The rim has radius 11 while the spines start at 9, so drawing it after them hides their roots.
  Plate(c, Circle(cx, cy, 11), e.hull, 3.0f);
  Fill(c, Ellipse(cx, cy + 0.5f, 8, 6.5f),
       Radial(cx - 2, cy - 2, 10, {{0, Rgb(255, 252, 240)}, {1, Rgb(210, 190, 170)}}));
  // The iris sits 2.5 px and the pupil 3 px below the centre, which turns the gaze toward the
  // ship.
  Fill(c, Circle(cx, cy + 2.5f, 4),
       Radial(cx, cy + 2.5f, 4,
              {{0, Lighter(e.light, 0.3f)}, {0.7f, e.light}, {1, Darker(e.light, 0.5f)}}));
  Fill(c, Circle(cx, cy + 3, 1.8f), Solid(Rgb(20, 8, 10)));
  Fill(c, Circle(cx - 1.3f, cy + 1.3f, 0.8f), Solid(Rgb(255, 255, 255)));
  Fill(c, Ring(cx, cy + 0.5f, 7.6f, 0.7f), Solid(Darker(e.hull, 0.6f)));
}

void DrawGunship(Canvas& c, const EnemyImage& e) {
  float cx = 48;
  // Wide wings with armour blocks, twin cannons forward, a lit bridge.
  Plate(c,
        MirroredPolygon(cx, {{cx, 20},
                             {cx + 20, 24},
                             {cx + 44, 44},
                             {cx + 44, 58},
                             {cx + 30, 62},
                             {cx + 14, 56},
                             {cx, 60}}),
        e.hull, 4.0f);
  for (float s : {-1.0f, 1.0f}) {
    // The barrel must come before the block on the next line, which spans y = 46 to 62 and hides
    // the breech at 58.
    Barrel(c, cx + s * 16, 58, 84, 3.2f, Darker(e.hull, 0.2f));
    Plate(c, Box(cx + s * 16, 54, 7, 8, 2), e.trim, 2.0f);
    Plate(c, Box(cx + s * 36, 50, 5, 10, 2), e.trim, 2.0f);
    Light(c, cx + s * 36, 56, 2.2f, e.light);
    Light(c, cx + s * 41, 44, 1.5f, Rgb(255, 80, 60));
  }
  Plate(c, MirroredPolygon(cx, {{cx, 6}, {cx + 9, 14}, {cx + 10, 48}, {cx + 6, 70}, {cx, 76}}),
        Lighter(e.hull, 0.1f), 4.0f);
  Barrel(c, cx, 66, 92, 2.6f, e.trim);
  Fill(c, MirroredPolygon(cx, {{cx, 24}, {cx + 5, 28}, {cx + 4, 40}, {cx, 44}}),
       Linear(0, 24, 0, 44, {{0, Rgb(200, 250, 255)}, {1, Rgb(30, 90, 160)}}));
  Light(c, cx, 56, 3.5f, e.light);
}

void DrawCrawler(Canvas& c, const EnemyImage& e) {
  float cx = 48, cy = 46;
  // Tracks on both sides, a hexagonal hull and three turrets aimed down.
  for (float s : {-1.0f, 1.0f}) {
    Plate(c, Box(cx + s * 36, cy, 8, 34, 3), Darker(e.hull, 0.45f), 2.0f);
    for (int i = 0; i < 9; ++i)
      Fill(c, Box(cx + s * 36, cy - 30 + i * 7.5f, 7, 1.2f), Solid(Rgb(30, 26, 22)));
  }
  std::vector<Pt> hex;
  for (int i = 0; i < 6; ++i) {
    // Starting at pi/6 puts one corner straight down and leaves flat sides left and right. These
    // lie 32 * cos(30 deg) = 27.7 px out, just short of the tracks' inner edge at 28.
    float a = i * 3.14159265f / 3 + 0.5236f;
    hex.push_back({cx + 32 * std::cos(a), cy + 36 * std::sin(a)});
  }
  Plate(c, Polygon(hex), e.hull, 5.0f);
  Plate(c, Circle(cx, cy, 15), e.trim, 3.0f);
  for (float s : {-1.0f, 1.0f}) {
    // Gun first, then turret: the cap reaches down to cy + 19 and covers the breech at cy + 14.
    // The central gun below follows the same order.
    Barrel(c, cx + s * 18, cy + 14, cy + 40, 2.5f, e.trim);
    Plate(c, Circle(cx + s * 18, cy + 12, 7), Lighter(e.hull, 0.1f), 2.5f);
    Light(c, cx + s * 18, cy + 12, 2.0f, e.light);
    Light(c, cx + s * 22, cy - 26, 1.6f, e.light);
  }
  Barrel(c, cx, cy + 8, cy + 46, 3.4f, Darker(e.trim, 0.2f));
  Plate(c, Circle(cx, cy, 9), Lighter(e.hull, 0.15f), 3.0f);
  Light(c, cx, cy, 3.5f, e.light);
}

void DrawWarship(Canvas& c, const EnemyImage& e) {
  float cx = 64;
  // Swept main wings with gold trim, engine pods aft, a long prow with the core.
  Plate(c,
        MirroredPolygon(cx, {{cx, 18},
                             {cx + 26, 26},
                             {cx + 60, 58},
                             {cx + 60, 72},
                             {cx + 44, 70},
                             {cx + 24, 80},
                             {cx, 78}}),
        e.hull, 5.0f);
  for (float s : {-1.0f, 1.0f}) {
    Fill(c, Capsule(cx + s * 24, 34, cx + s * 54, 62, 1.6f), Solid(e.trim));
    Plate(c, Box(cx + s * 40, 58, 7, 16, 3), Darker(e.hull, 0.25f), 2.5f);
    Barrel(c, cx + s * 40, 68, 92, 3.0f, Darker(e.hull, 0.1f));
    Barrel(c, cx + s * 24, 70, 100, 3.4f, e.trim);
    Light(c, cx + s * 40, 52, 2.6f, e.light);
    Light(c, cx + s * 57, 64, 1.8f, Rgb(255, 90, 60));
    // Aft engines glow upward, away from the ship's front.
    Light(c, cx + s * 12, 14, 3.5f, e.light);
  }
  // The prow is drawn over the wings and is about 12 px wide on each side at y = 14, so it covers
  // the inner half of the aft engine lights.
  Plate(c, MirroredPolygon(cx, {{cx, 4}, {cx + 12, 10}, {cx + 14, 60}, {cx + 8, 100}, {cx, 120}}),
        Lighter(e.hull, 0.15f), 5.0f);
  Fill(c, MirroredPolygon(cx, {{cx, 14}, {cx + 4, 18}, {cx + 4, 96}, {cx, 108}}),
       Solid(WithAlpha(e.trim, 0.9f)));
  Plate(c, Circle(cx, 56, 11), Darker(e.hull, 0.3f), 3.0f);
  Light(c, cx, 56, 6.5f, e.light);
  Light(c, cx, 104, 2.5f, Rgb(255, 200, 90));
}

void DrawCitadel(Canvas& c, const EnemyImage& e) {
  float cx = 64, cy = 62;
  // An octagonal fortress: four turret pods, armour rings and a red core.
  std::vector<Pt> oct;
  for (int i = 0; i < 8; ++i) {
    // The pi/8 offset gives the octagon flat sides at the top, bottom, left and right.
    float a = i * 3.14159265f / 4 + 0.3927f;
    oct.push_back({cx + 50 * std::cos(a), cy + 50 * std::sin(a)});
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      // The pods come before the hull, which overlaps their inner edges. The upper pods' guns run
      // down beneath it, so their muzzles are hidden and only the lower pair show full barrels.
      float px = cx + sx * 42, py = cy + sy * 40;
      Plate(c, Circle(px, py, 14), Darker(e.hull, 0.2f), 3.0f);
      Barrel(c, px, py + 4, py + 24, 2.6f, e.trim);
      Plate(c, Circle(px, py, 8), e.hull, 2.0f);
      Light(c, px, py, 2.5f, e.light);
    }
  Plate(c, Polygon(oct), e.hull, 6.0f);
  Plate(c, Ring(cx, cy, 33, 4), e.trim, 2.0f);
  for (int i = 0; i < 8; ++i) {
    // Without the pi/8 offset, the lights on the ring line up with the middles of the hull's
    // sides, not its corners.
    float a = i * 3.14159265f / 4;
    Light(c, cx + 33 * std::cos(a), cy + 33 * std::sin(a), 1.8f, e.light);
  }
  Barrel(c, cx, cy + 20, cy + 64, 4.0f, e.trim);
  Plate(c, Circle(cx, cy, 22), Lighter(e.hull, 0.1f), 4.0f);
  Plate(c, Circle(cx, cy, 13), Darker(e.trim, 0.3f), 2.0f);
  Light(c, cx, cy, 8.0f, Rgb(255, 60, 70));
}

void DrawNebula(Canvas& c, const EnemyImage& e) {
  float cx = 64, cy = 60;
  // A crystalline beast: crimson spines fanned around a violet carapace, a long lower
  // horn toward the ship and a glowing heart.
  for (int i = 0; i < 9; ++i) {
    float a = -2.2f + i * 0.55f;  // the upper arc, around the back
    // Here angle 0 points up because the cosine is subtracted: i = 4 gives the tip (64, 10). The
    // outermost spines, at 2.2 either way, dip below the centre to about y = 89.
    float x1 = cx + 58 * std::sin(a), y1 = cy - 50 * std::cos(a);
    Plate(c,
          Polygon({{cx + 20 * std::sin(a - 0.2f), cy - 20 * std::cos(a - 0.2f)},
                   {x1, y1},
                   {cx + 20 * std::sin(a + 0.2f), cy - 20 * std::cos(a + 0.2f)}}),
          i % 2 ? e.trim : Darker(e.trim, 0.3f), 2.0f);
  }
  for (float s : {-1.0f, 1.0f}) {
    Plate(c,
          Polygon({{cx + s * 20, cy + 6},
                   {cx + s * 50, cy + 44},
                   {cx + s * 30, cy + 36},
                   {cx + s * 14, cy + 24}}),
          Lighter(e.hull, 0.1f), 3.0f);
    Plate(c, Polygon({{cx + s * 10, cy + 24}, {cx + s * 22, cy + 62}, {cx + s * 4, cy + 36}}),
          e.trim, 2.0f);
  }
  // The carapace goes over the spines' bases, which lie 20 px from the centre, so they seem to
  // grow from behind it.
  Plate(c, Ellipse(cx, cy, 30, 34), e.hull, 6.0f);
  Plate(c, MirroredPolygon(cx, {{cx, cy + 20}, {cx + 7, cy + 30}, {cx, cy + 66}}),
        Lighter(e.trim, 0.1f), 2.5f);
  Fill(c, Ellipse(cx, cy - 6, 18, 18), Solid(WithAlpha(Darker(e.hull, 0.5f), 0.8f)));
  Light(c, cx, cy - 6, 9.0f, e.light);
  for (float s : {-1.0f, 1.0f}) Light(c, cx + s * 17, cy + 16, 2.6f, Rgb(255, 220, 120));
}

Canvas DrawEnemy(const EnemyImage& e) {
  Canvas c(e.size, e.size);
  switch (e.form) {
    case Form::Dart: DrawDart(c, e); break;
    case Form::Saucer: DrawSaucer(c, e); break;
    case Form::Crab: DrawCrab(c, e); break;
    case Form::Diamond: DrawDiamond(c, e); break;
    case Form::Eye: DrawEye(c, e); break;
    case Form::Gunship: DrawGunship(c, e); break;
    case Form::Crawler: DrawCrawler(c, e); break;
    case Form::Warship: DrawWarship(c, e); break;
    case Form::Citadel: DrawCitadel(c, e); break;
    case Form::Nebula: DrawNebula(c, e); break;
  }
  return c;
}

}  // namespace

// Each index reads the constant table and draws on its own canvas, so the order of the work does
// not matter. Output's Png may be called from several workers at once.
void MakeEnemies(Output& out) {
  ParallelFor(int(std::size(enemyImages)), [&](int i) {
    const EnemyImage& e = enemyImages[i];
    Canvas normal = DrawEnemy(e);
    std::string base = "img/enemy/enemy" + std::to_string(e.type);
    out.Png(base + "_0.png", normal, Kind::Sprite);
    // The flash image is made from the finished normal one, so both have the same shape and
    // swapping them in play does not shift the enemy.
    out.Png(base + "_1.png", Washed(normal, Rgb(255, 255, 255), 0.6f), Kind::Sprite);
  });
}
