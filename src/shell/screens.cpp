#include "shell/shell.h"

// Placeholder until this subsystem lands.
void RunLogoScene() {}
void RunHelpScene() {}
void StartStage() {}
void RunNextStageScene() {}
void RunAllClearScene() {}
void RunGameOverScene() {}
