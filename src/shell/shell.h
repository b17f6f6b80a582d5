// The game shell: entry point, frame loop, scenes, menus, backgrounds.
#pragma once

int WinMain();
void DrawFpsMeter();

void RunLogoScene();
void RunTitleMenu();
void RunHelpScene();
void StartStage();
void RunPlayFrame();
void RunNextStageScene();
void RunAllClearScene();
void RunGameOverScene();
void RunPauseMenu();

void DrawBackground();
void DrawBombBackdrop();
