#include "enemies/scripts.h"

// Placeholder until this subsystem lands.
void MidBossScript1(int) {}
void MidBossScript2(int) {}
void MidBossScript3(int) {}
void BossScript1(int) {}
void BossScript2(int) {}
void BossScript3(int) {}
void DrawHpBar(int, double) {}
