// The 27 firing patterns; each takes the owner's enemy index and the group index.
#pragma once

// Pattern numbers run from 1 to FirePatternCount (the dispatch in shot_group.cpp).
constexpr int FirePatternCount = 27;
constexpr bool IsFirePattern(int n) { return n >= 1 && n <= FirePatternCount; }

void FirePattern1(int e, int g);
void FirePattern2(int e, int g);
void FirePattern3(int e, int g);
void FirePattern4(int e, int g);
void FirePattern5(int e, int g);
void FirePattern6(int e, int g);
void FirePattern7(int e, int g);
void FirePattern8(int e, int g);
void FirePattern9(int e, int g);
void FirePattern10(int e, int g);
void FirePattern11(int e, int g);
void FirePattern12(int e, int g);
void FirePattern13(int e, int g);
void FirePattern14(int e, int g);
void FirePattern15(int e, int g);
void FirePattern16(int e, int g);
void FirePattern17(int e, int g);
void FirePattern18(int e, int g);
void FirePattern19(int e, int g);
void FirePattern20(int e, int g);
void FirePattern21(int e, int g);
void FirePattern22(int e, int g);
void FirePattern23(int e, int g);
void FirePattern24(int e, int g);
void FirePattern25(int e, int g);
void FirePattern26(int e, int g);
void FirePattern27(int e, int g);
