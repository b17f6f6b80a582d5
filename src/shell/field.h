// Where the play field lies on the screen, and the bounds that keep things in
// it or drop them; the side panels and the frame art cover the rest.
#pragma once

#include "platform/platform.h"

constexpr int FieldLeft = 140;
constexpr int FieldRight = 500;
constexpr int FieldTop = 0;
constexpr int FieldBottom = ScreenHeight;  // the field runs the screen's full height
constexpr int FieldWidth = FieldRight - FieldLeft;
constexpr int FieldHeight = FieldBottom - FieldTop;

// The stage 2 and 3 pictures and the bomb's backdrop sit one column right of the edge.
constexpr int PictureLeft = FieldLeft + 1;

// The ship's box stays between the field's sides and these rows, clear of the frame art.
constexpr int ShipTop = 11;
constexpr int ShipBottom = 470;
constexpr double ShipStartX = 300.0;
constexpr double ShipStartY = 400.0;

// A player shot is freed once above this row.
constexpr int ShotDropTop = FieldTop - 20;

// An enemy bullet is freed once drawn further than this outside the field.
constexpr int BulletMargin = 20;

// An enemy is dropped once further than this outside the field.
constexpr int EnemyMargin = 30;
