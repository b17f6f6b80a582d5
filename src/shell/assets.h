// Image and sound handle tables, filled by LoadAssets.
#pragma once

#include <cstdint>

extern std::int32_t imageLogo, imageMenuStart, imageMenuHelp, imageMenuExit, imageWarning,
    imageTitle, imagePanelTitle, imageCloudBackground, imageBackgroundStage2, imageBackgroundStage3,
    imagePanel, imageBombBackdrop, imageFrameTop, imageFrameBottom, imageClear,
    imageNextStageBackdrop, imageTitleBackdrop, imageNextStageLabel, imageAllClearBackdrop,
    imageBombIcon, imageBombSlot, imageBombLogo, imageNextMenuLabel, imageGameOverBackdrop,
    imageGameOverLabel, imageAllClearLabel, imagePauseResume, imagePauseQuit, imagePauseShade,
    imagePauseTitle;

extern std::int32_t stageBannerImages[3];
extern std::int32_t stageLogoImages[3];
extern std::int32_t bulletImages[26];
extern std::int32_t enemyImages[10][2];
extern std::int32_t burstImages[6][4];
extern std::int32_t explosionImages[6];
extern std::int32_t thunderImages[7];
extern std::int32_t smallExplosionImages[6];
extern std::int32_t bigExplosionImages[9];

extern std::int32_t soundSmallKill, soundPlayerHit, soundBigKill, soundSwing, soundAlarm,
    soundCursorConfirm, soundCursorMove, soundEnemyShot, soundThunderTick, soundBomb;

// One handle slot and the file it is loaded from.
struct AssetFile {
  std::int32_t* handle;
  const char* file;
};

constexpr int ImageAssetCount = 134;
constexpr int SoundAssetCount = 10;

// The tables in load order.
extern const AssetFile imageAssetFiles[ImageAssetCount];
extern const AssetFile soundAssetFiles[SoundAssetCount];

// Loads every image of the tables; the sounds only on the first call, since
// DeleteAllImages leaves them valid.
void LoadAssets();
// Every handle back to 0 and the sounds not loaded yet, as the program
// starts. Tests start from here.
void ClearAssetTables();
