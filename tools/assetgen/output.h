// Where the data goes: every family writes its files through one Output.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "audio.h"
#include "image_io.h"
#include "midi.h"
#include "raster.h"

struct Output {
  explicit Output(std::filesystem::path r) : root(std::move(r)) {}
  std::filesystem::path root;
  std::atomic<int> written{0};
  std::atomic<bool> failed{false};

  void Png(const std::string& name, const art::Canvas& c, art::Kind kind);
  void Jpeg(const std::string& name, const art::Canvas& c, int quality = 92);
  void Wav(const std::string& name, const sfx::Buffer& b);
  void Midi(const std::string& name, const music::Song& s);

 private:
  std::string PathOf(const std::string& name);
  void Count(bool ok);
};

// One function per family of data, each in its own file.
void MakeBackdrops(Output& out);
void MakeBackgrounds(Output& out);
void MakeFrameArt(Output& out);
void MakeTexts(Output& out);
void MakeShip(Output& out);
void MakeEnemies(Output& out);
void MakeBullets(Output& out);
void MakeExplosions(Output& out);
void MakeSounds(Output& out);
void MakeMusic(Output& out);
