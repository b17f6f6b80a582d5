#include "shell/assets.h"

std::int32_t imageLogo, imageMenuStart, imageMenuHelp, imageMenuExit, imageWarning, imageTitle,
    imagePanelTitle, imageCloudBackground, imageBackgroundStage2, imageBackgroundStage3,
    imagePanel, imageBombBackdrop, imageFrameTop, imageFrameBottom, imageClear,
    imageNextStageBackdrop, imageTitleBackdrop, imageNextStageLabel, imageAllClearBackdrop,
    imageBombIcon, imageBombSlot, imageBombLogo, imageNextMenuLabel, imageGameOverBackdrop,
    imageGameOverLabel, imageAllClearLabel, imagePauseResume, imagePauseQuit, imagePauseShade,
    imagePauseTitle;
std::int32_t stageBannerImages[3];
std::int32_t stageLogoImages[3];
std::int32_t bulletImages[26];
std::int32_t enemyImages[10][2];
std::int32_t burstImages[6][4];
std::int32_t explosionImages[6];
std::int32_t thunderImages[7];
std::int32_t smallExplosionImages[6];
std::int32_t bigExplosionImages[9];
std::int32_t soundSmallKill, soundPlayerHit, soundBigKill, soundSwing, soundAlarm,
    soundCursorConfirm, soundCursorMove, soundEnemyShot, soundThunderTick, soundBomb;

// Placeholder until the asset tables land.
void LoadAssets() {}
