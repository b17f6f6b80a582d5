// Every text the game shows as an image: menus, banners, prompts, labels, the title
// and the studio logo. One style (bold sans, vertical gradient, two-pixel dark rim,
// soft glow) in a few colourings.
#include <cmath>
#include <string>

#include "output.h"
#include "palette.h"
#include "text.h"

using namespace art;

namespace {

enum class Look { Menu, Heading, Prompt, Banner, Label, Gold, Danger, Warning, Title, Logo };

// w and h also steer the letter size, because DrawStyledText takes the largest size that fits its
// box, up to the style's maximum.
struct TextImage {
  const char* file;
  int w, h;
  const char* text;
  Look look;
  Align align;
};

const TextImage textImages[] = {
    {"img/gameStartImage1.png", 200, 40, "Start", Look::Menu, Align::Left},
    {"img/manualImage1.png", 200, 40, "Help", Look::Menu, Align::Left},
    {"img/exitImage1.png", 200, 40, "Exit", Look::Menu, Align::Left},
    {"img/itizi.png", 220, 40, "Pause", Look::Heading, Align::Left},
    {"img/saikai.png", 220, 40, "Resume", Look::Menu, Align::Left},
    {"img/modoru.png", 220, 40, "Quit", Look::Menu, Align::Left},
    {"img/warning.png", 360, 80, "WARNING", Look::Warning, Align::Centre},
    {"img/stage1.png", 120, 48, "Stage 1", Look::Banner, Align::Centre},
    {"img/stage2.png", 120, 48, "Stage 2", Look::Banner, Align::Centre},
    {"img/stage3.png", 120, 48, "Stage 3", Look::Banner, Align::Centre},
    {"img/stage1Logo.png", 120, 40, "Stage 1", Look::Label, Align::Centre},
    {"img/stage2Logo.png", 120, 40, "Stage 2", Look::Label, Align::Centre},
    {"img/stage3Logo.png", 120, 40, "Stage 3", Look::Label, Align::Centre},
    {"img/clear.png", 120, 48, "Clear", Look::Gold, Align::Centre},
    {"img/nextStage.png", 320, 40, "Press Enter for the next stage", Look::Prompt, Align::Left},
    {"img/nextMenu.png", 320, 40, "Press Enter", Look::Prompt, Align::Right},
    {"img/gameOver.png", 280, 80, "Game Over", Look::Danger, Align::Centre},
    {"img/allClear.png", 500, 120, "All Clear", Look::Gold, Align::Centre},
    {"img/bombLogo.png", 120, 30, "Bomb", Look::Label, Align::Left},
    {"img/player/hpLogo.png", 120, 30, "HP", Look::Label, Align::Left},
    {"img/title.png", 460, 160, "Sorvanne", Look::Title, Align::Centre},
    {"img/logo.png", 320, 100, "Sorvanne", Look::Logo, Align::Left},
};

// The quick change between 0.46 and 0.54 makes a horizon like that on polished metal: on ink 50
// pixels high it falls between rows 23 and 27.
Stops Metal(Colour top, Colour upper, Colour lower, Colour bottom) {
  return {{0.0f, top}, {0.46f, upper}, {0.54f, lower}, {1.0f, bottom}};
}

// The switch sets the colours for groups of looks and the lines after it adjust single looks, so
// they must stay below it: Title first gets the shared blue glow and then replaces it.
TextStyle StyleOf(Look look) {
  TextStyle s;
  s.outline = pal::Ink;
  switch (look) {
    case Look::Menu:
    case Look::Banner:
    case Look::Label:
    case Look::Title:
      s.fill = Metal(Rgb(255, 255, 255), Rgb(206, 232, 255), Rgb(120, 176, 240), Rgb(72, 118, 214));
      s.glow = Rgb(60, 150, 255, 0.55f);
      break;
    case Look::Prompt:
      s.fill = Metal(Rgb(255, 255, 255), Rgb(220, 250, 255), Rgb(120, 220, 240), Rgb(60, 170, 210));
      s.glow = Rgb(40, 200, 255, 0.5f);
      break;
    case Look::Heading:
    case Look::Gold:
      s.fill = Metal(Rgb(255, 252, 228), Rgb(255, 226, 130), Rgb(246, 176, 48), Rgb(196, 108, 22));
      s.outline = Rgb(36, 18, 6);
      s.glow = Rgb(255, 150, 40, 0.55f);
      break;
    case Look::Danger:
    case Look::Warning:
      s.fill = Metal(Rgb(255, 238, 226), Rgb(255, 156, 122), Rgb(236, 56, 44), Rgb(150, 14, 22));
      s.outline = Rgb(34, 4, 8);
      s.glow = Rgb(255, 50, 30, 0.6f);
      break;
    case Look::Logo:
      // Dark ink in a pale rim, the reverse of the other looks. glow keeps its zero alpha, so
      // DrawStyledMask skips the blur.
      s.fill = Metal(Rgb(40, 96, 120), Rgb(22, 70, 98), Rgb(12, 52, 80), Rgb(8, 36, 60));
      s.outline = Rgb(250, 255, 255);
      s.outlineWidth = 2.0f;
      break;
  }
  if (look == Look::Label) s.glowRadius = 3.0f;
  if (look == Look::Prompt) s.maxPixelSize = 22;  // both prompts at one size
  if (look == Look::Title) {
    s.glowRadius = 9.0f;
    s.glow = Rgb(60, 170, 255, 0.8f);
    s.outlineWidth = 3.0f;
    s.tracking = 2.0f;
  }
  if (look == Look::Warning) s.tracking = 4.0f;
  return s;
}

// Black-and-amber hazard stripes in a band, slanting, with a dark rim.
void HazardBand(Canvas& c, int y0, int height) {
  Fill(c, Box(c.w / 2.0f, y0 + height / 2.0f, c.w / 2.0f, height / 2.0f), [&](float x, float y) {
    // x + (y - y0) is constant along a diagonal, which slants the stripes; adding 1000 keeps
    // fmod's argument positive. The pattern repeats every 24 pixels.
    float u = std::fmod(x + (y - y0) + 1000.0f, 24.0f);
    // k is 0 for amber and 1 for dark: u = 5 gives 0 - 0, u = 18 gives 1 - 0. The second Smooth
    // brings k back to 0 by u = 24, so the wrap to the next amber stripe has no hard edge.
    float k = Smooth(11.0f, 12.5f, u) - Smooth(23.0f, 24.0f, u);
    return Mix(Rgb(255, 190, 30), Rgb(30, 22, 16), k);
  });
  Fill(c, Box(c.w / 2.0f, y0 + 0.5f, c.w / 2.0f, 0.5f), Solid(Rgb(60, 10, 10)));
  Fill(c, Box(c.w / 2.0f, y0 + height - 0.5f, c.w / 2.0f, 0.5f), Solid(Rgb(60, 10, 10)));
}

// The fixed numbers assume a canvas 80 high: the plate covers y 18 to 62, the bands 2 to 14 and 66
// to 78, and the text box 16 to 64. The text goes last so that its glow falls over the rest.
void DrawWarning(Canvas& c, const TextImage& t) {
  // A dark red plate between two hazard bands, the word over it.
  Fill(c, Box(c.w / 2.0f, c.h / 2.0f, c.w / 2.0f, 22),
       Linear(0, 18, 0, 62,
              {{0, Rgb(90, 8, 12, 0.85f)},
               {0.5f, Rgb(150, 20, 24, 0.85f)},
               {1, Rgb(90, 8, 12, 0.85f)}}));
  HazardBand(c, 2, 12);
  HazardBand(c, c.h - 14, 12);
  DrawStyledText(c, t.text, 0, 16, c.w, 48, StyleOf(t.look), t.align);
}

void DrawTitle(Canvas& c, const TextImage& t) {
  TextStyle s = StyleOf(t.look);
  // The streak and sparkle are placed from the rectangle returned here, so they follow the name if
  // its fitted size changes.
  Placed p = DrawStyledText(c, t.text, 0, 8, c.w, 120, s, t.align);
  // A light streak under the name, brightest in the middle.
  float y = float(p.y + p.h + 8);
  Fill(c, Box(c.w / 2.0f, y, c.w * 0.42f, 1.6f, 1.6f), [&](float x, float) {
    // k falls from 1 at the centre to 0 at the ends. Times 1.4 and clamped, it stays fully opaque
    // while k is above about 0.71, some 55 pixels either way on a 460-pixel canvas.
    float k = 1.0f - std::fabs(x - c.w / 2.0f) / (c.w * 0.42f);
    return Rgb(190, 240, 255, Clamp01(k * 1.4f));
  });
  Canvas streak(c.w, c.h);
  Fill(streak, Box(c.w / 2.0f, y, c.w * 0.36f, 2.0f, 2.0f), Solid(Rgb(60, 170, 255, 0.9f)));
  // Under puts the blurred light beneath what is already painted, so it can come after the name
  // and the streak.
  Draw(c, Blur(streak, 5.0f), 0, 0, Blend::Under);
  // A four-pointed sparkle where the streak is brightest.
  float sx = c.w / 2.0f, sy = y;
  Fill(c, Star(sx, sy, 10, 1.6f, 4, 0),
       Radial(sx, sy, 10, {{0, Rgb(255, 255, 255)}, {1, Rgb(140, 220, 255, 0.2f)}}));
}

// The studio logo: a round emblem (a stylised wing over a ring) and the wordmark,
// dark on the pale screen it is shown on.
void DrawLogo(Canvas& c, const TextImage& t) {
  float cx = 50, cy = 50;
  Colour deep = Rgb(14, 58, 86), mid = Rgb(30, 120, 150), light = Rgb(120, 210, 220);
  Fill(c, Ring(cx, cy, 36, 4.5f), Linear(0, 14, 0, 86, {{0, mid}, {1, deep}}));
  Shape wing = MirroredPolygon(cx,
                               {{cx, 20}, {cx + 8, 44}, {cx + 30, 62}, {cx + 10, 58}, {cx, 78}});
  // The wing tips lie about 32.3 pixels from the centre, past the ring's inner edge at 31.5; this
  // pale copy, two pixels larger, keeps wing and ring apart where they meet.
  Fill(c, Grow(wing, 2.0f), Solid(Rgb(250, 255, 255)));
  Fill(c, wing, Linear(0, 20, 0, 78, {{0, light}, {0.5f, mid}, {1, deep}}));
  Fill(c, Circle(cx, 47, 4.0f), Solid(Rgb(250, 255, 255)));
  TextStyle s = StyleOf(t.look);
  Placed p = DrawStyledText(c, t.text, 96, 18, c.w - 100, 52, s, Align::Left, 0);
  // The rule takes its width from the placed text. Both stops share one colour and differ in
  // alpha, so it fades out toward the right.
  Fill(c, Box(p.x + p.w / 2.0f, 78, p.w / 2.0f, 1.5f, 1.5f),
       Linear(float(p.x), 0, float(p.x + p.w), 0,
              {{0, Rgb(30, 120, 150)}, {1, Rgb(30, 120, 150, 0)}}));
}

}  // namespace

void MakeTexts(Output& out) {
  for (const auto& t : textImages) {
    Canvas c(t.w, t.h);
    switch (t.look) {
      case Look::Warning: DrawWarning(c, t); break;
      case Look::Title: DrawTitle(c, t); break;
      case Look::Logo: DrawLogo(c, t); break;
      // Looks without a painter of their own use the whole canvas as the text box.
      default: DrawStyledText(c, t.text, 0, 0, t.w, t.h, StyleOf(t.look), t.align); break;
    }
    out.Png(t.file, c, Kind::Sprite);
  }
}
