// The colours that tie the families together.
#pragma once

#include "raster.h"

namespace pal {

// The dark edge of sprites and text: near black, never pure black.
inline const art::Colour Ink = art::Rgb(10, 12, 28);
inline const art::Colour White = art::Rgb(255, 255, 255);
inline const art::Colour CyanGlow = art::Rgb(80, 220, 255);
inline const art::Colour SteelDark = art::Rgb(28, 34, 48);
inline const art::Colour Steel = art::Rgb(74, 86, 110);
inline const art::Colour SteelLight = art::Rgb(150, 166, 190);
inline const art::Colour Teal = art::Rgb(40, 210, 200);
inline const art::Colour Gold = art::Rgb(255, 196, 70);

// The six bullet and burst hues, in the order of the burst families.
inline const art::Colour Blue = art::Rgb(40, 120, 255);
inline const art::Colour Green = art::Rgb(40, 220, 80);
inline const art::Colour Pink = art::Rgb(255, 70, 190);
inline const art::Colour Red = art::Rgb(255, 40, 40);
inline const art::Colour Purple = art::Rgb(160, 60, 255);
inline const art::Colour Orange = art::Rgb(255, 140, 20);

}  // namespace pal
