#include "enemies/scripts.h"

// Placeholder until this subsystem lands.
void MoveScript2(int) {}
void MoveScript3(int) {}
void MoveScript4(int) {}
void MoveScript5(int) {}
void MoveScript6(int) {}
void MoveScript7(int) {}
void MoveScript8(int) {}
void MoveScript9(int) {}
void MoveScript10(int) {}
void MoveScript11(int) {}
void MoveScript12(int) {}
void MoveScript13(int) {}
void MoveScript14(int) {}
void MoveScript19(int) {}
