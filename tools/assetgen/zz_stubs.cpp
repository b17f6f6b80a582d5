/*
 * Defines five asset makers with empty bodies, so each call leaves its Output untouched.
 */
#include "output.h"
void MakeBackdrops(Output&) {}
void MakeBackgrounds(Output&) {}
void MakeFrameArt(Output&) {}




void MakeSounds(Output&) {}
void MakeMusic(Output&) {}
