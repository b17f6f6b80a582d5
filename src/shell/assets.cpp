/*
 * Holds the shared image and sound handles and the two tables that pair them with files.
 * LoadAssets walks the tables and stores what the loader returns through each entry's pointer, so
 * drawing and sound code can read plain variables and arrays. The compile-time checks after the
 * tables reject an entry without a handle or file, a handle used twice, and an image array with an
 * element that no entry fills. Images are loaded on every LoadAssets call, but sounds only while
 * soundsLoaded is false; ClearAssetTables sets both kinds back to their starting state.
 */
#include "shell/assets.h"

#include <cstddef>

#include "platform/platform.h"

// Static storage makes these handles 0 until LoadAssets runs, and gives them the fixed addresses
// that the constexpr tables below need.
std::int32_t imageLogo, imageMenuStart, imageMenuHelp, imageMenuExit, imageWarning, imageTitle,
    imagePanelTitle, imageCloudBackground, imageBackgroundStage2, imageBackgroundStage3, imagePanel,
    imageBombBackdrop, imageFrameTop, imageFrameBottom, imageClear, imageNextStageBackdrop,
    imageTitleBackdrop, imageNextStageLabel, imageAllClearBackdrop, imageBombIcon, imageBombSlot,
    imageBombLogo, imageNextMenuLabel, imageGameOverBackdrop, imageGameOverLabel,
    imageAllClearLabel, imagePauseResume, imagePauseQuit, imagePauseShade, imagePauseTitle;
std::int32_t stageBannerImages[3];
std::int32_t stageLogoImages[3];
// Colours 0 to 5 sit at colour * 3 + frame, so colour 5, frame 2 is entry 17. Colours 6 to 13 have
// one image each, at colour + 12, which ends at entry 25.
std::int32_t bulletImages[26];
std::int32_t enemyImages[10][2];
std::int32_t burstImages[6][4];
std::int32_t explosionImages[6];
// DrawBombThunder picks from these with (t / 5) % 7 and asserts the length, so a change of size
// must be made there too.
std::int32_t thunderImages[7];
std::int32_t smallExplosionImages[6];
// The ship's death sequence indexes this array up to entry 8; its own static_assert stops the
// build if the array gets shorter than that.
std::int32_t bigExplosionImages[9];
std::int32_t soundSmallKill, soundPlayerHit, soundBigKill, soundSwing, soundAlarm,
    soundCursorConfirm, soundCursorMove, soundEnemyShot, soundThunderTick, soundBomb;

// The extern declaration in the header gives this constexpr table external linkage; otherwise it
// would be private to this file. An entry beyond ImageAssetCount does not compile, while one too
// few leaves a null entry at the end for FirstSharedEntry to catch.
constexpr AssetFile imageAssetFiles[ImageAssetCount] = {
    // Screens, backgrounds and frame art.
    {&imageLogo, "img/logo.png"},
    {&imageMenuStart, "img/gameStartImage1.png"},
    {&imageMenuHelp, "img/manualImage1.png"},
    {&imageMenuExit, "img/exitImage1.png"},
    {&imageWarning, "img/warning.png"},
    {&imageTitle, "img/title.png"},
    {&imagePanelTitle, "img/title2.png"},
    {&imageCloudBackground, "img/kumo.jpg"},
    {&imageBackgroundStage2, "img/background0.png"},
    {&imageBackgroundStage3, "img/background3.png"},
    {&imagePanel, "img/block.png"},
    {&imageBombBackdrop, "img/bonji1[1].jpg"},
    {&imageFrameTop, "img/blockUpper.png"},
    {&imageFrameBottom, "img/blockUnder.png"},
    {&stageBannerImages[0], "img/stage1.png"},
    {&stageBannerImages[1], "img/stage2.png"},
    {&stageBannerImages[2], "img/stage3.png"},
    {&imageClear, "img/clear.png"},
    {&imageNextStageBackdrop, "img/s00195[1].jpg"},
    {&imageTitleBackdrop, "img/titleBackground3.jpg"},
    {&imageNextStageLabel, "img/nextStage.png"},
    {&imageAllClearBackdrop, "img/s00176[1].jpg"},

    // Bullets: colours 0..5 with three frames each, then colours 6..13.
    {&bulletImages[0], "img/enemy/enemyShot0_0.png"},
    {&bulletImages[1], "img/enemy/enemyShot0_1.png"},
    {&bulletImages[2], "img/enemy/enemyShot0_2.png"},
    {&bulletImages[3], "img/enemy/enemyShot1_0.png"},
    {&bulletImages[4], "img/enemy/enemyShot1_1.png"},
    {&bulletImages[5], "img/enemy/enemyShot1_2.png"},
    {&bulletImages[6], "img/enemy/enemyShot2_0.png"},
    {&bulletImages[7], "img/enemy/enemyShot2_1.png"},
    {&bulletImages[8], "img/enemy/enemyShot2_2.png"},
    {&bulletImages[9], "img/enemy/enemyShot3_0.png"},
    {&bulletImages[10], "img/enemy/enemyShot3_1.png"},
    {&bulletImages[11], "img/enemy/enemyShot3_2.png"},
    {&bulletImages[12], "img/enemy/enemyShot4_0.png"},
    {&bulletImages[13], "img/enemy/enemyShot4_1.png"},
    {&bulletImages[14], "img/enemy/enemyShot4_2.png"},
    {&bulletImages[15], "img/enemy/enemyShot5_0.png"},
    {&bulletImages[16], "img/enemy/enemyShot5_1.png"},
    {&bulletImages[17], "img/enemy/enemyShot5_2.png"},
    {&bulletImages[18], "img/enemy/enemyShot6_0.png"},
    {&bulletImages[19], "img/enemy/enemyShot7_0.png"},
    {&bulletImages[20], "img/enemy/enemyShot8_0.png"},
    {&bulletImages[21], "img/enemy/enemyShot9_0.png"},
    {&bulletImages[22], "img/enemy/enemyShot10_0.png"},
    {&bulletImages[23], "img/enemy/enemyShot11_0.png"},
    {&bulletImages[24], "img/enemy/enemyShot12_0.png"},
    {&bulletImages[25], "img/enemy/enemyShot13_0.png"},

    // Enemies by type: normal, then hit.
    {&enemyImages[0][0], "img/enemy/enemy0_0.png"},
    {&enemyImages[0][1], "img/enemy/enemy0_1.png"},
    {&enemyImages[1][0], "img/enemy/enemy1_0.png"},
    {&enemyImages[1][1], "img/enemy/enemy1_1.png"},
    {&enemyImages[2][0], "img/enemy/enemy2_0.png"},
    {&enemyImages[2][1], "img/enemy/enemy2_1.png"},
    {&enemyImages[3][0], "img/enemy/enemy3_0.png"},
    {&enemyImages[3][1], "img/enemy/enemy3_1.png"},
    {&enemyImages[4][0], "img/enemy/enemy4_0.png"},
    {&enemyImages[4][1], "img/enemy/enemy4_1.png"},
    {&enemyImages[5][0], "img/enemy/enemy5_0.png"},
    {&enemyImages[5][1], "img/enemy/enemy5_1.png"},
    {&enemyImages[6][0], "img/enemy/enemy6_0.png"},
    {&enemyImages[6][1], "img/enemy/enemy6_1.png"},
    {&enemyImages[7][0], "img/enemy/enemy7_0.png"},
    {&enemyImages[7][1], "img/enemy/enemy7_1.png"},
    {&enemyImages[8][0], "img/enemy/enemy8_0.png"},
    {&enemyImages[8][1], "img/enemy/enemy8_1.png"},
    {&enemyImages[9][0], "img/enemy/enemy9_0.png"},
    {&enemyImages[9][1], "img/enemy/enemy9_1.png"},

    // Bullet bursts by colour family.
    {&burstImages[0][0], "img/blue0.png"},
    {&burstImages[0][1], "img/blue1.png"},
    {&burstImages[0][2], "img/blue2.png"},
    {&burstImages[0][3], "img/blue3.png"},
    {&burstImages[1][0], "img/green0.png"},
    {&burstImages[1][1], "img/green1.png"},
    {&burstImages[1][2], "img/green2.png"},
    {&burstImages[1][3], "img/green3.png"},
    {&burstImages[2][0], "img/pink0.png"},
    {&burstImages[2][1], "img/pink1.png"},
    {&burstImages[2][2], "img/pink2.png"},
    {&burstImages[2][3], "img/pink3.png"},
    {&burstImages[3][0], "img/red0.png"},
    {&burstImages[3][1], "img/red1.png"},
    {&burstImages[3][2], "img/red2.png"},
    {&burstImages[3][3], "img/red3.png"},
    {&burstImages[4][0], "img/purple0.png"},
    {&burstImages[4][1], "img/purple1.png"},
    {&burstImages[4][2], "img/purple2.png"},
    {&burstImages[4][3], "img/purple3.png"},
    {&burstImages[5][0], "img/orange0.png"},
    {&burstImages[5][1], "img/orange1.png"},
    {&burstImages[5][2], "img/orange2.png"},
    {&burstImages[5][3], "img/orange3.png"},

    // Bomb stock, explosions, thunder and stage logos.
    {&imageBombIcon, "img/player/bomb.png"},
    {&imageBombSlot, "img/player/bomb2.png"},
    {&explosionImages[0], "img/enemy/explo0.png"},
    {&explosionImages[1], "img/enemy/explo1.png"},
    {&explosionImages[2], "img/enemy/explo2.png"},
    {&explosionImages[3], "img/enemy/explo3.png"},
    {&explosionImages[4], "img/enemy/explo4.png"},
    {&explosionImages[5], "img/enemy/explo5.png"},
    {&thunderImages[0], "img/thunder0.png"},
    {&thunderImages[1], "img/thunder1.png"},
    {&thunderImages[2], "img/thunder2.png"},
    {&thunderImages[3], "img/thunder3.png"},
    {&thunderImages[4], "img/thunder4.png"},
    {&thunderImages[5], "img/thunder5.png"},
    {&thunderImages[6], "img/thunder6.png"},
    {&smallExplosionImages[0], "img/enemy/smallExplo0.png"},
    {&smallExplosionImages[1], "img/enemy/smallExplo1.png"},
    {&smallExplosionImages[2], "img/enemy/smallExplo2.png"},
    {&smallExplosionImages[3], "img/enemy/smallExplo3.png"},
    {&smallExplosionImages[4], "img/enemy/smallExplo4.png"},
    {&smallExplosionImages[5], "img/enemy/smallExplo5.png"},
    {&bigExplosionImages[0], "img/enemy/bigExplo0.png"},
    {&bigExplosionImages[1], "img/enemy/bigExplo1.png"},
    {&bigExplosionImages[2], "img/enemy/bigExplo2.png"},
    {&bigExplosionImages[3], "img/enemy/bigExplo3.png"},
    {&bigExplosionImages[4], "img/enemy/bigExplo4.png"},
    {&bigExplosionImages[5], "img/enemy/bigExplo5.png"},
    {&bigExplosionImages[6], "img/enemy/bigExplo6.png"},
    {&bigExplosionImages[7], "img/enemy/bigExplo7.png"},
    {&bigExplosionImages[8], "img/enemy/bigExplo8.png"},
    {&stageLogoImages[0], "img/stage1Logo.png"},
    {&stageLogoImages[1], "img/stage2Logo.png"},
    {&stageLogoImages[2], "img/stage3Logo.png"},

    // Labels of the gauges, the end screens and the pause menu.
    {&imageBombLogo, "img/bombLogo.png"},
    {&imageNextMenuLabel, "img/nextMenu.png"},
    {&imageGameOverBackdrop, "img/s001[1].jpg"},
    {&imageGameOverLabel, "img/gameOver.png"},
    {&imageAllClearLabel, "img/allClear.png"},
    {&imagePauseResume, "img/saikai.png"},
    {&imagePauseQuit, "img/modoru.png"},
    {&imagePauseShade, "img/black.png"},
    {&imagePauseTitle, "img/itizi.png"},
};

constexpr AssetFile soundAssetFiles[SoundAssetCount] = {
    {&soundSmallKill, "sound/bom36.wav"},   {&soundPlayerHit, "sound/bom.wav"},
    {&soundBigKill, "sound/bom13.wav"},     {&soundSwing, "sound/swing38.wav"},
    {&soundAlarm, "sound/alarm01.wav"},     {&soundCursorConfirm, "sound/cursor02.wav"},
    {&soundCursorMove, "sound/pi77.wav"},   {&soundEnemyShot, "sound/shoot10.wav"},
    {&soundThunderTick, "sound/don19.wav"}, {&soundBomb, "sound/don20.wav"},
};

namespace {

// Records that the sound pass has run, not what the loads returned.
bool soundsLoaded = false;

// Each entry fills a handle of its own, so no load is lost to a later one: the
// index of the first entry without a handle or file, or sharing one, or -1.
template <std::size_t N>
constexpr int FirstSharedEntry(const AssetFile (&files)[N]) {
  // Each entry is compared with those before it, so the later one of a pair is reported: if
  // entries 3 and 7 share a handle, the result is 7.
  for (std::size_t i = 0; i < N; ++i) {
    // This also catches the null entries that fill a table with fewer rows than its declared
    // count.
    if (files[i].handle == nullptr || files[i].file == nullptr) return int(i);
    for (std::size_t j = 0; j < i; ++j)
      if (files[j].handle == files[i].handle) return int(i);
  }
  return -1;
}
// A failure here can mean a null handle or file as well as a shared handle. Calling
// FirstSharedEntry on the table gives the index to look at.
static_assert(FirstSharedEntry(imageAssetFiles) == -1 && FirstSharedEntry(soundAssetFiles) == -1,
              "two entries fill one handle");

// Every entry of an image table is loaded: the first one that is not, or -1.
constexpr bool Loads(const std::int32_t* handle) {
  // Compares addresses and never reads a handle's value, which is why this can run at compile time
  // although the handles themselves are ordinary variables.
  for (const AssetFile& a : imageAssetFiles)
    if (a.handle == handle) return true;
  return false;
}
template <std::size_t N>
constexpr int FirstUnloaded(std::int32_t (&handles)[N]) {
  // For example, dropping the row for bulletImages[25] makes this return 25.
  for (std::size_t i = 0; i < N; ++i)
    if (!Loads(&handles[i])) return int(i);
  return -1;
}
// Overload for two-dimensional arrays; each row is passed on to the one-dimensional version. The
// two cannot be confused, because the element type must be std::int32_t itself.
template <std::size_t N, std::size_t M>
constexpr int FirstUnloaded(std::int32_t (&handles)[N][M]) {
  // The result is a flat index, row * M + column: a missing burstImages[2][3] is reported as 2 * 4
  // + 3 = 11.
  for (std::size_t i = 0; i < N; ++i)
    if (FirstUnloaded(handles[i]) != -1) return int(i * M) + FirstUnloaded(handles[i]);
  return -1;
}
// The arrays are listed by hand, so a new image array is checked only once it is added here.
static_assert(FirstUnloaded(stageBannerImages) == -1 && FirstUnloaded(stageLogoImages) == -1 &&
                  FirstUnloaded(bulletImages) == -1 && FirstUnloaded(enemyImages) == -1 &&
                  FirstUnloaded(burstImages) == -1 && FirstUnloaded(explosionImages) == -1 &&
                  FirstUnloaded(thunderImages) == -1 && FirstUnloaded(smallExplosionImages) == -1 &&
                  FirstUnloaded(bigExplosionImages) == -1,
              "an image of a table has no file");

}  // namespace

// Old handles are overwritten, not deleted, so images still loaded must be released before a
// repeat call or their handles are lost.
void LoadAssets() {
  for (const AssetFile& a : imageAssetFiles) *a.handle = LoadImageFile(a.file);
  // Has to stay below the image loop: on a repeat call the images need fresh handles while the
  // sounds keep theirs. Loading the sounds again would overwrite handles that are still valid.
  if (soundsLoaded) return;
  for (const AssetFile& a : soundAssetFiles) *a.handle = LoadSoundFile(a.file, 3, -1);
  soundsLoaded = true;
}

// Forgets the handles without releasing what they refer to.
void ClearAssetTables() {
  for (const AssetFile& a : imageAssetFiles) *a.handle = 0;
  for (const AssetFile& a : soundAssetFiles) *a.handle = 0;
  // Must go together with zeroing the sound handles; if it stayed true, the next LoadAssets would
  // return early and leave them at 0.
  soundsLoaded = false;
}
