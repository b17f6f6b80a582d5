// The game's pi and its fractions, each written with the digits it has always
// had: every angle the patterns store and every dump depend on these doubles.
#pragma once

inline constexpr double StoredPi = 3.141593;
inline constexpr double StoredTwoPi = 6.283186;
inline constexpr double StoredPiOver2 = 1.5707965;
inline constexpr double StoredPiOver4 = 0.78539825;
inline constexpr double StoredPiOver6 = 0.5235988333333333;
inline constexpr double StoredTwoPiOver9 = 0.6981317777777778;
inline constexpr double StoredPiOver250 = 0.012566372;
inline constexpr double StoredPiOver2000 = 0.0015707965;

// Each is the stored pi's fraction to the last bit.
static_assert(StoredTwoPi == 2 * StoredPi);
static_assert(StoredPiOver2 == StoredPi / 2);
static_assert(StoredPiOver4 == StoredPi / 4);
static_assert(StoredPiOver6 == StoredPi / 6);
static_assert(StoredTwoPiOver9 == StoredTwoPi / 9);
static_assert(StoredPiOver250 == StoredPi / 250);
static_assert(StoredPiOver2000 == StoredPi / 2000);
