// Orbiting bursts: six arms spiral out, split at age 80 and again at age 160.
#include <cmath>

#include "bullets/pattern_steps.h"
#include "bullets/patterns.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr int Arms = 6;
constexpr int SplitAge = 80;
constexpr int SecondSplitAge = 160;
constexpr double ArmTurn = StoredPiOver250;  // a frame
constexpr double ArmSpread = 1.5;            // px of radius a frame

constexpr int FanSize = 7;                    // pattern 11: children per arm
constexpr int FanParents = Arms * FanSize;    // 42
constexpr int RingSize = 10;                  // pattern 12: children per arm
constexpr int RingBullets = Arms * RingSize;  // 60
static_assert(FanParents <= BulletsPerGroup && RingBullets <= BulletsPerGroup,
              "the first split overflows the group");

// Pattern 11's second split was drawn up as fifteen bullets per parent, 630 in all, but a
// group holds 400. Every one of the 42 parents keeps its fan: each throws nine, so the six
// arms stay alike and nothing is written past the group.
constexpr int SecondFanSize = 9;
constexpr int SecondFanBullets = FanParents * SecondFanSize;  // 378
static_assert(SecondFanBullets <= BulletsPerGroup, "the second split overflows the group");

// Age 0: the six arm bullets on the firing point, spaced a sixth of a turn from the aim.
void StartArms(ShotGroup& grp) {
  StartSound(soundSwing, 1, 1);
  grp.centreX[0] = grp.originX;
  grp.centreY[0] = grp.originY;
  for (int k = 0; k < Arms; ++k) {
    Bullet& b = grp.bullets[k];
    b.x = grp.centreX[0];
    b.y = grp.centreY[0];
    CreateBullet(b);
  }
  grp.bullets[0].angle = Aim(grp);
  for (int k = 1; k < Arms; ++k) grp.bullets[k].angle = k * StoredTwoPi / 6 + grp.bullets[0].angle;
}

// At a split every parent slot, whatever its state, becomes a pivot; its heading as the
// call began is the base direction of its children.
void NoteParents(ShotGroup& grp, int parents, double* headings) {
  for (int j = 0; j < parents; ++j) {
    headings[j] = grp.bullets[j].heading;
    grp.centreX[j] = grp.bullets[j].x;
    grp.centreY[j] = grp.bullets[j].y;
  }
}

void MoveArms(ShotGroup& grp) {
  for (int k = 0; k < Arms; ++k) {
    Bullet& b = grp.bullets[k];
    b.angle += ArmTurn;
    MoveAndHead(b, grp.centreX[0] + std::cos(b.angle) * grp.age * ArmSpread,
                grp.centreY[0] + std::sin(b.angle) * grp.age * ArmSpread);
  }
}

// Second stage: children fly straight from their parent's pivot, odd ones a little faster.
void MoveChildren(ShotGroup& grp, int count, int perParent) {
  const int t = grp.age - SplitAge;
  for (int k = 0; k < count; ++k) {
    Bullet& b = grp.bullets[k];
    const int i = k / perParent;
    const double m = (k & 1) / 3.0 + 1.5;
    MoveAndHead(b, grp.centreX[i] + std::cos(b.angle) * t * m,
                grp.centreY[i] + std::sin(b.angle) * t * m);
  }
}

}  // namespace

void FirePattern11(int e, int g) {
  ShotGroup& grp = GroupOf(e, g);
  if (grp.age == 0) StartArms(grp);

  if (grp.age == SplitAge) {
    grp.colour = 11;
    StartSound(soundSwing, 1, 1);
    double headings[Arms];
    NoteParents(grp, Arms, headings);
    for (int k = 0; k < FanParents; ++k) {
      Bullet& b = grp.bullets[k];
      CreateBullet(b);
      b.angle = (k % FanSize - 3) / 6.0 + headings[k / FanSize] + StoredPi;
    }
  }

  if (grp.age == SecondSplitAge) {
    grp.colour = 10;
    StartSound(soundSwing, 1, 1);
    double headings[FanParents];
    NoteParents(grp, FanParents, headings);
    for (int j = 0; j < FanParents; ++j) {
      for (int k = j * SecondFanSize; k < (j + 1) * SecondFanSize; ++k) {
        Bullet& b = grp.bullets[k];
        b.motionFactor = RandomUpTo(120) + 10;
        const int r = RandomUpTo(20);
        b.angle = (k % 7 - r - 5) / 6.0 + headings[j] + StoredPi;
        CreateBullet(b);
      }
    }
  }

  if (grp.age < SplitAge) {
    MoveArms(grp);
  } else if (grp.age < SecondSplitAge) {
    MoveChildren(grp, FanParents, FanSize);
  } else {
    const int t = grp.age - SecondSplitAge;
    for (int k = 0; k < SecondFanBullets; ++k) {
      Bullet& b = grp.bullets[k];
      const int i = k / SecondFanSize;
      const double m = 1 + (k % 3) * 0.25 / 5;
      const double s = (b.motionFactor + 50) / 100;
      MoveAndHead(b, grp.centreX[i] + std::cos(b.angle) * t * m * s,
                  grp.centreY[i] + std::sin(b.angle) * t * m * s);
    }
  }
}

void FirePattern12(int e, int g) {
  ShotGroup& grp = GroupOf(e, g);
  if (grp.age == 0) StartArms(grp);

  if (grp.age == SplitAge) {
    grp.colour = 12;
    StartSound(soundSwing, 1, 1);
    double headings[Arms];
    NoteParents(grp, Arms, headings);
    for (int k = 0; k < RingBullets; ++k) {
      Bullet& b = grp.bullets[k];
      CreateBullet(b);
      b.angle = k * StoredTwoPi / 10 + headings[k / RingSize];
    }
  }

  if (grp.age == SecondSplitAge) {
    grp.colour = 10;
    StartSound(soundSwing, 1, 1);
    // Each bullet turns toward where the ship is in this frame.
    for (int k = 0; k < RingBullets; ++k) {
      Bullet& b = grp.bullets[k];
      CreateBullet(b);
      grp.centreX[k] = b.x;
      grp.centreY[k] = b.y;
      b.motionFactor = RandomUpTo(200) + 200;
      b.angle = std::atan2(player->y - b.y, player->x - b.x);
    }
  }

  if (grp.age < SplitAge) {
    MoveArms(grp);
  } else if (grp.age < SecondSplitAge) {
    MoveChildren(grp, RingBullets, RingSize);
  } else {
    const int t = grp.age - SecondSplitAge;
    for (int k = 0; k < RingBullets; ++k) {
      Bullet& b = grp.bullets[k];
      const double s = (b.motionFactor + 50) / 100;
      MoveAndHead(b, grp.centreX[k] + std::cos(b.angle) * t * s,
                  grp.centreY[k] + std::sin(b.angle) * t * s);
    }
  }
}
