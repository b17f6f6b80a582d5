// Enemy bullets (orbs, spinning stars, long shots) and the bursts they turn into.
// Saturated rim, white core, a one-pixel dark edge, so they read on every background.
// Long shots point down (+y): the game turns them by (heading - pi/2).
#include <cmath>
#include <string>

#include "output.h"
#include "palette.h"

using namespace art;

namespace {

enum class Form { Orb, Star, Long };

// One row of the bullet table. `look` and the frame number form the file name. The draw functions
// use fixed centres and radii that suit w and h, so a new size here needs new numbers there too.
struct BulletLook {
  int look;
  Form form;
  int w, h;
  Colour hue;
  int frames;
};

const BulletLook bulletLooks[] = {
    {0, Form::Orb, 16, 16, pal::Blue, 3},    {1, Form::Orb, 16, 16, pal::Green, 3},
    {2, Form::Orb, 16, 16, pal::Pink, 3},    {3, Form::Orb, 16, 16, pal::Red, 3},
    {4, Form::Orb, 16, 16, pal::Purple, 3},  {5, Form::Orb, 16, 16, pal::Orange, 3},
    {6, Form::Star, 20, 20, pal::Pink, 1},   {7, Form::Star, 20, 20, pal::Blue, 1},
    {8, Form::Star, 20, 20, pal::Red, 1},    {9, Form::Star, 20, 20, pal::Green, 1},
    {10, Form::Long, 12, 20, pal::Red, 1},   {11, Form::Long, 12, 20, pal::Blue, 1},
    {12, Form::Long, 12, 20, pal::Green, 1}, {13, Form::Long, 12, 20, pal::Pink, 1},
};

// `name` is the start of the file name, so green's frame 2 becomes img/green2.png.
struct BurstFamily {
  const char* name;
  Colour hue;
};

const BurstFamily burstFamilies[] = {{"blue", pal::Blue},     {"green", pal::Green},
                                     {"pink", pal::Pink},     {"red", pal::Red},
                                     {"purple", pal::Purple}, {"orange", pal::Orange}};
constexpr int BurstSize = 32;
constexpr int BurstFrames = 4;

// Goes 82% of the way to a near-black, which leaves a trace of the hue in the dark edge.
Colour Edge(Colour hue) { return Mix(hue, Rgb(6, 4, 16), 0.82f); }

// Frame 0 plain, frame 1 a fuller core, frame 2 a brighter rim: they shimmer 0, 1, 0, 2.
Canvas DrawOrb(const BulletLook& b, int frame) {
  Canvas c(b.w, b.h);
  float cx = 8, cy = 8;
  float core = frame == 1 ? 3.8f : 3.0f;
  Colour rim = frame == 2 ? Mix(b.hue, Rgb(255, 255, 255), 0.18f) : b.hue;
  // This dark disc lies under a body one pixel smaller in radius, and the part left showing is the
  // outline. At 7.4 it still fits the 16-pixel canvas.
  Fill(c, Circle(cx, cy, 7.4f), Solid(Edge(b.hue)));
  Fill(c, Circle(cx, cy, 6.4f), [&](float x, float y) {
    float d = Len(x - cx, y - cy);
    return Ramp({{0, Rgb(255, 255, 255)},
                 {core / 6.4f, Rgb(255, 255, 255)},
                 {(core + 1.6f) / 6.4f, Mix(rim, Rgb(255, 255, 255), 0.45f)},
                 {0.82f, rim},
                 {1.0f, Mix(rim, Edge(b.hue), 0.35f)}},
                d / 6.4f);
  });
  // Drawn last, so the pale ring lies on top of the coloured rim instead of being covered by it.
  if (frame == 2) Fill(c, Ring(cx, cy, 5.2f, 0.5f), Solid(WithAlpha(Rgb(255, 255, 255), 0.45f)));
  return c;
}

Canvas DrawStar(const BulletLook& b) {
  Canvas c(b.w, b.h);
  float cx = 10, cy = 10;
  Shape star = Star(cx, cy, 9.0f, 4.2f, 5, 0);
  FillOutlined(
      c, star,
      [&](float x, float y) {
        // Colours follow the distance from the centre over 9, the radius of the points: white out
        // to 2.7 pixels, pure hue at 6.75, darker towards the tips.
        float d = Len(x - cx, y - cy);
        return Ramp({{0, Rgb(255, 255, 255)},
                     {0.3f, Rgb(255, 255, 255)},
                     {0.5f, Mix(b.hue, Rgb(255, 255, 255), 0.4f)},
                     {0.75f, b.hue},
                     {1, Mix(b.hue, Edge(b.hue), 0.3f)}},
                    d / 9.0f);
      },
      Edge(b.hue), 1.0f);
  return c;
}

Canvas DrawLong(const BulletLook& b) {
  Canvas c(b.w, b.h);
  float cx = 6;
  // A lens, pointed at the front (down), rounder behind.
  Shape body = Union(Ellipse(cx, 8.5f, 4.4f, 7.0f),
                     Polygon({{cx - 3.2f, 12}, {cx + 3.2f, 12}, {cx, 18.8f}}));
  FillOutlined(
      c, body,
      [&](float x, float y) {
        // Distance is counted in units of 4.4 across and 8 down, so the colour bands are tall
        // ovals. Their centre at 10.5 sits below the lens's own 8.5, which moves the white core
        // towards the front.
        float d = Len((x - cx) / 4.4f, (y - 10.5f) / 8.0f);
        return Ramp({{0, Rgb(255, 255, 255)},
                     {0.35f, Rgb(255, 255, 255)},
                     {0.6f, Mix(b.hue, Rgb(255, 255, 255), 0.4f)},
                     {0.85f, b.hue},
                     {1, Mix(b.hue, Edge(b.hue), 0.3f)}},
                    d);
      },
      Edge(b.hue), 1.0f);
  return c;
}

// A ring that expands and fades, with a flash in the first frame.
Canvas DrawBurst(Colour hue, int frame) {
  Canvas c(BurstSize, BurstSize);
  float cx = 16, cy = 16;
  // Runs from 0 in the first frame to 1 in the last, so BurstFrames must be at least 2.
  float t = frame / float(BurstFrames - 1);
  // Over the four frames the radius grows from 4.5 to 14.5, the width shrinks from 3.2 to 1.4 and
  // the opacity drops from 1 to 0.3. In the last frame the ring ends 15.9 pixels out, just inside
  // the canvas.
  float radius = 4.5f + 10.0f * t, width = 3.2f - 1.8f * t, fade = 1.0f - 0.7f * t;
  Canvas ring(BurstSize, BurstSize);
  Fill(ring, Ring(cx, cy, radius, width), [&](float x, float y) {
    // 0 on the ring's middle line and 1 at its edge. The factor 1.4 below reaches the full hue at
    // about 0.71, leaving a white line in the middle.
    float d = std::fabs(Len(x - cx, y - cy) - radius) / width;
    return WithAlpha(Mix(Rgb(255, 255, 255), hue, Clamp01(d * 1.4f)), fade);
  });
  Canvas glow(BurstSize, BurstSize);
  Fill(glow, Ring(cx, cy, radius, width + 1.5f), Solid(WithAlpha(hue, fade * 0.8f)));
  // The glow goes down first, so the crisp ring covers it.
  Draw(c, Blur(glow, 2.5f), 0, 0, Blend::Add);
  Draw(c, ring, 0, 0, Blend::Over);
  if (frame == 0)
    Fill(c, Circle(cx, cy, 4.5f),
         Radial(
             cx, cy, 4.5f,
             {{0, Rgb(255, 255, 255)}, {1, WithAlpha(Mix(hue, Rgb(255, 255, 255), 0.5f), 0.0f)}}));
  // Four sparks flying out along the diagonals.
  for (int k = 0; k < 4; ++k) {
    // Starts at 45 degrees and steps by quarter turns; each frame turns the sparks a further 0.2
    // radians, so they spiral slightly as they leave.
    float a = 0.785398f + k * 1.570796f + frame * 0.2f;
    float r = radius + 2.5f;
    float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    // Sparks shrink from 1.3 to 0.55 over the frames. A fifth frame would bring this to 0.3 and a
    // seventh below zero.
    Fill(c, Circle(x, y, 1.3f - 0.25f * frame),
         Solid(WithAlpha(Mix(hue, Rgb(255, 255, 255), 0.6f), fade)));
  }
  return c;
}

}  // namespace

void MakeBullets(Output& out) {
  for (const auto& b : bulletLooks) {
    // Only orbs have more than one frame; DrawStar and DrawLong take no frame number, so raising
    // `frames` for them would only write identical pictures.
    for (int f = 0; f < b.frames; ++f) {
      Canvas c = b.form == Form::Orb    ? DrawOrb(b, f)
                 : b.form == Form::Star ? DrawStar(b)
                                        : DrawLong(b);
      out.Png("img/enemy/enemyShot" + std::to_string(b.look) + "_" + std::to_string(f) + ".png", c,
              Kind::Sprite);
    }
  }
  for (const auto& family : burstFamilies)
    for (int f = 0; f < BurstFrames; ++f)
      out.Png(std::string("img/") + family.name + std::to_string(f) + ".png",
              DrawBurst(family.hue, f), Kind::Sprite);
}
