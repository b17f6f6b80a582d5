// The colours that tie the families together.
#pragma once

#include "raster.h"

namespace pal {

// The dark edge of sprites and text: near black, never pure black.
inline const art::Colour kInk = art::Rgb(10, 12, 28);
inline const art::Colour kWhite = art::Rgb(255, 255, 255);
inline const art::Colour kCyanGlow = art::Rgb(80, 220, 255);
inline const art::Colour kSteelDark = art::Rgb(28, 34, 48);
inline const art::Colour kSteel = art::Rgb(74, 86, 110);
inline const art::Colour kSteelLight = art::Rgb(150, 166, 190);
inline const art::Colour kTeal = art::Rgb(40, 210, 200);
inline const art::Colour kGold = art::Rgb(255, 196, 70);

// The six bullet and burst hues, in the order of the burst families.
inline const art::Colour kBlue = art::Rgb(40, 120, 255);
inline const art::Colour kGreen = art::Rgb(40, 220, 80);
inline const art::Colour kPink = art::Rgb(255, 70, 190);
inline const art::Colour kRed = art::Rgb(255, 40, 40);
inline const art::Colour kPurple = art::Rgb(160, 60, 255);
inline const art::Colour kOrange = art::Rgb(255, 140, 20);

}  // namespace pal
