// Shared set-up of the ship's tests: a headless platform, a folder of tiny
// image and sound files (so handles are real and sounds really "play"), the
// ship at (300, 400) and a loop of the ship's steps in the play frame's order.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "support/game_test.h"
#include "test_support.h"

namespace player_test {

inline void WritePng(const std::string& path, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, 200);
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0)
      << path;
}

// One second of 8-bit mono silence: long enough to be "playing" for a whole
// test, since the headless clock only moves when a frame is presented.
inline void WriteWav(const std::string& path) {
  const std::uint32_t rate = 8000, samples = 8000;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + samples);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate);  // bytes per second
  u16(1);     // block align
  u16(8);     // bits
  std::fwrite("data", 1, 4, f);
  u32(samples);
  std::vector<std::uint8_t> silence(samples, 128);
  std::fwrite(silence.data(), 1, samples, f);
  std::fclose(f);
}

inline const char* const kShipFiles[] = {
    "img/player/player0.png", "img/player/player1.png", "img/player/shot0.png",
    "img/player/shot1.png",   "img/player/powerR.png",  "img/player/powerY.png",
    "img/player/powerG.png",  "img/player/powerB.png",  "img/player/hpLogo.png",
};

// A folder holding the ship's files (the normal image 64x48) and the shared
// files the ship's steps use; the test process changes into it.
inline std::filesystem::path MakeDataFolder() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / ("sorvanne_player_" + std::to_string(getpid()));
  fs::create_directories(dir / "img/player");
  fs::create_directories(dir / "img/enemy");
  fs::create_directories(dir / "sound");
  fs::current_path(dir);
  WritePng(kShipFiles[0], 64, 48);
  for (int i = 1; i < 9; ++i) WritePng(kShipFiles[i], 8, 8);
  for (int i = 0; i < 7; ++i) WritePng("img/thunder" + std::to_string(i) + ".png", 8, 8);
  for (int i = 0; i < 9; ++i) WritePng("img/enemy/bigExplo" + std::to_string(i) + ".png", 8, 8);
  for (const char* f : {"img/player/bomb.png", "img/player/bomb2.png", "img/bombLogo.png"})
    WritePng(f, 8, 8);
  for (const char* f : {"sound/shoot2.wav", "sound/bom36.wav", "sound/bom.wav", "sound/bom13.wav",
                        "sound/don19.wav", "sound/don20.wav"})
    WriteWav(f);
  return dir;
}

// The shell's handles that the ship's steps use, loaded as the shell would.
inline void LoadSharedHandles() {
  for (int i = 0; i < 7; ++i)
    thunderImages[i] = LoadImageFile(("img/thunder" + std::to_string(i) + ".png").c_str());
  for (int i = 0; i < 9; ++i)
    bigExplosionImages[i] =
        LoadImageFile(("img/enemy/bigExplo" + std::to_string(i) + ".png").c_str());
  imageBombIcon = LoadImageFile("img/player/bomb.png");
  imageBombSlot = LoadImageFile("img/player/bomb2.png");
  imageBombLogo = LoadImageFile("img/bombLogo.png");
  soundSmallKill = LoadSoundFile("sound/bom36.wav", 3, -1);
  soundPlayerHit = LoadSoundFile("sound/bom.wav", 3, -1);
  soundBigKill = LoadSoundFile("sound/bom13.wav", 3, -1);
  soundThunderTick = LoadSoundFile("sound/don19.wav", 3, -1);
  soundBomb = LoadSoundFile("sound/don20.wav", 3, -1);
}

// The ship's steps of one play frame, in the frame's order and gating.
inline void RunShipSteps() {
  const bool deadAtStart = player->dead == 1;
  if (paused == 0 && !deadAtStart && bombTimer > 0) UpdateBomb();
  DrawPlayer();
  if (paused == 0 && !deadAtStart) UpdatePlayer();
  if (paused == 0 && !deadAtStart) HitEnemiesWithShots();
  if (player->hit == 0 && !deadAtStart && bombTimer <= 0) {
    HitPlayerWithEnemies();
    HitPlayerWithBullets();
  }
}

inline void HoldKeys(std::initializer_list<int> keys) {
  for (auto& k : keySnapshot) k = 0;
  for (int k : keys) keySnapshot[k] = 1;
}

inline Enemy& PlaceEnemy(int index, double x, double y, int radius, int hp, int type = 0) {
  Enemy& e = enemies[index];
  e.alive = 1;
  e.dying = 0;
  e.x = x;
  e.y = y;
  e.radius = radius;
  e.hp = hp;
  e.type = type;
  e.hitFlash = 0;
  return e;
}

inline Bullet& PlaceBullet(int enemy, int group, int k, double x, double y) {
  ShotGroup& g = enemies[enemy].groups[group];
  g.inUse = 1;
  Bullet& b = g.bullets[k];
  b.active = 1;
  b.cancelled = 0;
  b.x = x;
  b.y = y;
  return b;
}

inline int CountCalls(const char* op, int handle) {
  int n = 0;
  for (const auto& c : CallsOf(op))
    if (IntArg(c, "handle") == handle) ++n;
  return n;
}

// Start-up of the ship as the program does it, over the fixture folder.
class ShipTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartHeadless();
    dataFolder_ = MakeDataFolder();
    LoadSharedHandles();
    player = new Player(300, 400);
    ResetPlayer();
    scene = ScenePlay;
    stage = 1;
    paused = 0;
    lives = 6;
    bombs = 3;
    bombTimer = 0;
    HoldKeys({});
    platform::ClearCallLog();
  }
  void TearDown() override {
    GameTest::TearDown();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dataFolder_);
  }
  std::filesystem::path dataFolder_;
};

}  // namespace player_test
