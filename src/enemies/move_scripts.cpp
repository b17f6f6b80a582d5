#include <climits>
#include <cmath>

#include "bullets/patterns.h"
#include "enemies/enemy.h"
#include "enemies/scripts.h"
#include "shell/stored_pi.h"

namespace {

constexpr int Always = INT_MAX;  // approach on every frame
constexpr int Never = INT_MAX;   // no departure
constexpr int None = -1;         // no request at a fixed age

// The shape most ordinary enemies share, with a = age: approach while
// a < approachUntil, request (pattern, colour) every fireEvery frames or at the
// fixed ages fireAt, depart while a > departAfter. Each move adds dx to x, then
// dy to y.
struct StraightScript {
  int code;
  int approachUntil;
  double approachDx, approachDy;
  int fireEvery;
  int fireAt[2];
  int pattern, colour;
  int departAfter;
  double departDx, departDy;
};

// clang-format off
// code  approach: until   dx    dy     fire: every  at          (pat, col)  depart: after   dx    dy
constexpr StraightScript straightScripts[] = {
    {2,  50,     0.0,  4.0,   75, {None, None}, 2,  1,  350,   0.0, -4.0},
    {3,  Always, 3.0,  3.0,   30, {None, None}, 1,  0,  Never, 0.0, 0.0},
    {4,  Always, -3.0, 3.0,   30, {None, None}, 1,  0,  Never, 0.0, 0.0},
    {7,  20,     0.0,  4.0,   0,  {20, 370},    8,  9,  650,   0.0, -4.0},
    {8,  50,     0.0,  4.0,   0,  {50, 290},    10, 4,  380,   0.0, -4.0},
    {10, 60,     0.0,  2.5,   0,  {80, None},   10, 4,  120,   -2.5, 2.5},
    {11, 60,     0.0,  2.5,   0,  {80, None},   10, 4,  120,   2.5, 2.5},
    {12, 50,     0.0,  2.0,   0,  {60, 250},    25, 2,  350,   0.0, -4.0},
    {13, 50,     0.0,  2.0,   0,  {60, 250},    26, 8,  400,   0.0, -4.0},
    {14, 50,     0.0,  2.0,   0,  {60, 250},    16, 0,  300,   0.0, -4.0},
    {19, 50,     0.0,  2.0,   0,  {60, 250},    17, 1,  300,   0.0, -4.0},
};
// clang-format on

// Each row is a movement code of its own and asks for a pattern and a look that
// exist. The code of the first row that does not, or 0.
constexpr int FirstUnsoundScript() {
  for (const StraightScript& s : straightScripts) {
    int rows = 0;
    for (const StraightScript& t : straightScripts) rows += t.code == s.code;
    if (rows != 1 || !IsMoveCode(s.code) || !IsFirePattern(s.pattern) || !IsBulletLook(s.colour))
      return s.code;
  }
  return 0;
}
static_assert(FirstUnsoundScript() == 0, "a script repeats its code or asks for what is not there");

constexpr StraightScript FindStraight(int code) {
  for (const StraightScript& s : straightScripts)
    if (s.code == code) return s;
  throw "no such script";  // only reachable at compile time
}

void Move(Enemy& en, double dx, double dy) {
  if (dx != 0.0) en.x = en.x + dx;
  if (dy != 0.0) en.y = en.y + dy;
}

template <int Code>
void RunStraight(int e) {
  constexpr StraightScript s = FindStraight(Code);
  Enemy& en = enemies[e];
  const int a = en.age;
  if (a < s.approachUntil) Move(en, s.approachDx, s.approachDy);
  bool fire = s.fireEvery != 0 ? a % s.fireEvery == 0 : a == s.fireAt[0] || a == s.fireAt[1];
  if (fire) FireShotGroup(e, en.x, en.y, s.pattern, s.colour);
  if (a > s.departAfter) Move(en, s.departDx, s.departDy);
}

// Comes down, then swings along a diagonal, down-right and back, every 320
// frames; side is +1 for script 6 and -1 for its mirror, script 9.
template <int Side>
void RunSwing(int e) {
  Enemy& en = enemies[e];
  const int a = en.age;
  if (a < 20) {
    en.y = en.y + 2.5;
  } else {
    double sx = 2.5 * std::sin(((a - 20) * StoredPi) / 160);
    en.x = Side > 0 ? en.x + sx : en.x - sx;
    en.y = en.y + 2.5 * std::sin(((a - 10) * StoredPi) / 160);
  }
  if (a % 100 == 0) FireShotGroup(e, en.x, en.y, 1, 2);
}

}  // namespace

void MoveScript2(int e) { RunStraight<2>(e); }
void MoveScript3(int e) { RunStraight<3>(e); }
void MoveScript4(int e) { RunStraight<4>(e); }
void MoveScript7(int e) { RunStraight<7>(e); }
void MoveScript8(int e) { RunStraight<8>(e); }
void MoveScript10(int e) { RunStraight<10>(e); }
void MoveScript11(int e) { RunStraight<11>(e); }
void MoveScript12(int e) { RunStraight<12>(e); }
void MoveScript13(int e) { RunStraight<13>(e); }
void MoveScript14(int e) { RunStraight<14>(e); }
void MoveScript19(int e) { RunStraight<19>(e); }

// Sinks while swinging right of its entry line and back every 80 frames.
void MoveScript5(int e) {
  Enemy& en = enemies[e];
  const int a = en.age;
  en.x = en.x + 5.0 * std::sin((a * StoredPi) / 40);
  en.y = en.y + 1.5;
  if (a % 80 == 0) FireShotGroup(e, en.x, en.y, 1, 2);
}

void MoveScript6(int e) { RunSwing<+1>(e); }
void MoveScript9(int e) { RunSwing<-1>(e); }
