// Movement scripts: ordinary enemies, mid-bosses and bosses.
#pragma once

// Each moves the enemy at index e by one frame; MoveEnemies reaches it by movement code.
void MoveScript2(int e);
void MoveScript3(int e);
void MoveScript4(int e);
void MoveScript5(int e);
void MoveScript6(int e);
void MoveScript7(int e);
void MoveScript8(int e);
void MoveScript9(int e);
void MoveScript10(int e);
void MoveScript11(int e);
void MoveScript12(int e);
void MoveScript13(int e);
void MoveScript14(int e);
void MoveScript19(int e);

void MidBossScript1(int e);
void MidBossScript2(int e);
void MidBossScript3(int e);
void BossScript1(int e);
void BossScript2(int e);
void BossScript3(int e);

// scale is pixels per hit point and counts only past age 150.
void DrawHpBar(int e, double scale);
