// The handle tables: every file in its order, images on every call, sounds once.
#include "support/shell_fixture.h"

namespace {

// Loading is left to each test, so a test can change the folder first, as the one with the missing
// cloud picture does, and the log holds just the loads the test asked for.
class AssetTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    StartHeadless();
  }
};

// Returns the path argument of each logged call of op in call order, so an index into the result
// is a position in the load order.
std::vector<std::string> Paths(const std::string& op) {
  std::vector<std::string> out;
  for (const auto& c : CallsOf(op)) out.push_back(TextArg(c, "path"));
  return out;
}

}  // namespace

TEST_F(AssetTest, ImagesLoadInTheirOrder) {
  LoadAssets();
  const auto paths = Paths("LoadImageFile");
  // This has to stop the test on a mismatch, because the marks below index the list without a
  // bounds check.
  ASSERT_EQ(paths.size(), std::size_t(ImageAssetCount));
  // The first and last file of each run of the load order.
  const struct {
    int index;
    const char* file;
  } marks[] = {
      {0, "img/logo.png"},
      {13, "img/blockUnder.png"},
      {14, "img/stage1.png"},
      {16, "img/stage3.png"},
      {17, "img/clear.png"},
      {21, "img/s00176[1].jpg"},
      {22, "img/enemy/enemyShot0_0.png"},
      {39, "img/enemy/enemyShot5_2.png"},
      {40, "img/enemy/enemyShot6_0.png"},
      {47, "img/enemy/enemyShot13_0.png"},
      {48, "img/enemy/enemy0_0.png"},
      {67, "img/enemy/enemy9_1.png"},
      {68, "img/blue0.png"},
      {91, "img/orange3.png"},
      {92, "img/player/bomb.png"},
      {93, "img/player/bomb2.png"},
      {94, "img/enemy/explo0.png"},
      {100, "img/thunder0.png"},
      {107, "img/enemy/smallExplo0.png"},
      {113, "img/enemy/bigExplo0.png"},
      {121, "img/enemy/bigExplo8.png"},
      {122, "img/stage1Logo.png"},
      {124, "img/stage3Logo.png"},
      {125, "img/bombLogo.png"},
      {127, "img/s001[1].jpg"},
      {133, "img/itizi.png"},
  };
  // Checking both ends of a run also fixes its length: the bullet pictures go from 22 to 39 and 40
  // to 47, which leaves room for 18 and 8 files.
  for (const auto& m : marks) EXPECT_EQ(paths[m.index], m.file) << "index " << m.index;
  // The marks skip most files, so the JPEG count covers the whole list. The size test comes first
  // because size() - 4 would wrap round on a shorter path and make substr throw.
  int jpegs = 0;
  for (const auto& p : paths) jpegs += p.size() > 4 && p.substr(p.size() - 4) == ".jpg";
  EXPECT_EQ(jpegs, 6);
}

// Goes back from each handle to the file it was loaded from, which shows two swapped slots even
// though both files load. The bullet table is flat: shots 0 to 5 have three pictures each, so
// enemyShot5_2 is at 5 * 3 + 2 = 17, and from shot 6 on there is one each, so enemyShot13_0 is at
// 18 + 7 = 25.
TEST_F(AssetTest, EachHandleHoldsItsOwnFile) {
  LoadAssets();
  const struct {
    std::int32_t handle;
    const char* file;
  } slots[] = {
      {imageLogo, "img/logo.png"},
      {imageCloudBackground, "img/kumo.jpg"},
      {imageBombBackdrop, "img/bonji1[1].jpg"},
      {stageBannerImages[1], "img/stage2.png"},
      {stageLogoImages[2], "img/stage3Logo.png"},
      {bulletImages[17], "img/enemy/enemyShot5_2.png"},
      {bulletImages[18], "img/enemy/enemyShot6_0.png"},
      {bulletImages[25], "img/enemy/enemyShot13_0.png"},
      {enemyImages[4][1], "img/enemy/enemy4_1.png"},
      {enemyImages[9][0], "img/enemy/enemy9_0.png"},
      {burstImages[2][3], "img/pink3.png"},
      {burstImages[5][0], "img/orange0.png"},
      {explosionImages[5], "img/enemy/explo5.png"},
      {thunderImages[6], "img/thunder6.png"},
      {smallExplosionImages[0], "img/enemy/smallExplo0.png"},
      {bigExplosionImages[8], "img/enemy/bigExplo8.png"},
      {imageNextMenuLabel, "img/nextMenu.png"},
      {imagePauseShade, "img/black.png"},
  };
  for (const auto& s : slots) EXPECT_EQ(platform::ImageFile(s.handle), s.file);
  const struct {
    std::int32_t handle;
    const char* file;
  } sounds[] = {
      {soundSmallKill, "sound/bom36.wav"},   {soundPlayerHit, "sound/bom.wav"},
      {soundBigKill, "sound/bom13.wav"},     {soundSwing, "sound/swing38.wav"},
      {soundAlarm, "sound/alarm01.wav"},     {soundCursorConfirm, "sound/cursor02.wav"},
      {soundCursorMove, "sound/pi77.wav"},   {soundEnemyShot, "sound/shoot10.wav"},
      {soundThunderTick, "sound/don19.wav"}, {soundBomb, "sound/don20.wav"},
  };
  for (const auto& s : sounds) EXPECT_EQ(platform::SoundFile(s.handle), s.file);
}

TEST_F(AssetTest, SoundsLoadOnlyOnTheFirstRun) {
  LoadAssets();
  // Kept to show that the second LoadAssets leaves the sound handle as it was and does not replace
  // it.
  const std::int32_t bomb = soundBomb;
  const auto first = CallsOf("LoadSoundFile");
  ASSERT_EQ(first.size(), std::size_t(SoundAssetCount));
  for (const auto& c : first) {
    EXPECT_EQ(IntArg(c, "copies"), 3);
    EXPECT_EQ(IntArg(c, "unused"), -1);
  }
  // The first set of images is dropped before the second load, so the last check can expect
  // exactly one set alive.
  DeleteAllImages(0);
  LoadAssets();
  // The log was not cleared between the loads. The sound count staying at one set while the image
  // count doubles is what proves that the sounds were skipped.
  EXPECT_EQ(CallsOf("LoadSoundFile").size(), std::size_t(SoundAssetCount));
  EXPECT_EQ(CallsOf("LoadImageFile").size(), std::size_t(2 * ImageAssetCount));
  EXPECT_EQ(soundBomb, bomb);
  EXPECT_EQ(platform::LiveSoundCount(), SoundAssetCount);
  EXPECT_EQ(platform::LiveImageCount(), ImageAssetCount);
}

// With the build's generated data (all 143 images written) every slot is filled.
using AssetData = GameTest;

TEST_F(AssetData, EveryFileOfTheGeneratedDataLoads) {
  const std::filesystem::path game = SORVANNE_GAME_DIR;
  int images = 0;
  // Iterating a folder that does not exist would throw. With the check the count stays 0 and the
  // test is skipped below.
  if (std::filesystem::exists(game / "img"))
    for (const auto& f : std::filesystem::recursive_directory_iterator(game / "img"))
      images += f.is_regular_file();
  if (images < 143) GTEST_SKIP() << "the generated data is not complete yet";
  // The file names in the asset tables are relative, so the working folder must be the game's
  // while they load. The checks in between are EXPECTs, which let a failing test still reach the
  // line that changes the folder back.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(game);
  StartHeadless();
  LoadAssets();
  for (const AssetFile& a : imageAssetFiles) EXPECT_NE(*a.handle, -1) << a.file;
  for (const AssetFile& a : soundAssetFiles) EXPECT_NE(*a.handle, -1) << a.file;
  EXPECT_EQ(platform::LiveImageCount(), ImageAssetCount);
  EXPECT_EQ(platform::LiveSoundCount(), SoundAssetCount);
  std::filesystem::current_path(previous);
}

// A missing file leaves only its own slot at -1: the others load as usual and
// the play frame goes on, with nothing drawn where the picture would be.
TEST_F(AssetTest, MissingCloudPictureLeavesOnlyItsSlotEmpty) {
  // The file has to go before LoadAssets runs, or the slot would get a real handle.
  std::filesystem::remove("img/kumo.jpg");
  player = new Player(300.0, 400.0);
  ResetPlayer();
  LoadAssets();
  EXPECT_EQ(imageCloudBackground, -1);
  for (const AssetFile& a : imageAssetFiles) {
    // The slot is picked out by its address, so the loop holds for whatever place it has in the
    // table.
    if (a.handle != &imageCloudBackground) {
      EXPECT_NE(*a.handle, -1) << a.file;
    }
  }
  for (const AssetFile& a : soundAssetFiles) EXPECT_NE(*a.handle, -1) << a.file;

  scene = ScenePlay;
  stage = 1;
  stageTimer = 1000;
  cloudScroll = -100;
  RunPass(RunPlayFrame);
  // An offset of -100 shows two pieces of the cloud picture. Both draws are still made, with
  // handle -1, and the scroll and the stage timer move on as in a normal frame.
  const auto pieces = CallsOfPass("DrawImageRegion", 1);
  ASSERT_EQ(pieces.size(), 2u);
  for (const auto& c : pieces) EXPECT_EQ(IntArg(c, "handle"), -1);
  EXPECT_EQ(cloudScroll, -102);
  EXPECT_EQ(stageTimer, 1001);
  // The stage logo among the draws shows that the pictures that did load still appear in this
  // frame.
  const auto art = DrawsOfPass(1);
  EXPECT_NE(std::find_if(art.begin(), art.end(),
                         [](const Draw& d) { return d.file == "img/stage1Logo.png"; }),
            art.end());
}
